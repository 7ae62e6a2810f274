#include "app/charts/chart_picture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "app/charts/chart_layout.h"
#include "app/charts/chart_painter.h"
#include "app/game_text.h"
#include "record/exports/export_name.h"

namespace {

constexpr int ScreenDotsPerInch = 96;
// 96 dots per inch, as PNG keeps it.
constexpr int ScreenDotsPerMeter = 3780;

// The heading, then the charts below it. A picture taken out of the window
// into a slide or a mail still says which market and round it shows.
void PaintCharts(QPainter& painter, const QVector<ChartData>& charts, const QFont& font, const QString& title)
{
    const qreal width = PictureChartWidth * static_cast<qreal>(charts.size());
    QFont heading = font;
    heading.setPixelSize(PictureHeadingHeight / 2);
    heading.setBold(true);
    painter.save();
    painter.setFont(heading);
    painter.setPen(Qt::black);
    const QRectF line(0, 0, width, PictureHeadingHeight);
    painter.drawText(line, Qt::AlignCenter,
                     QFontMetricsF(heading).elidedText(title, Qt::ElideMiddle, width - PictureHeadingHeight));
    painter.restore();
    for (int i = 0; i < charts.size(); ++i) {
        const QRectF place(i * PictureChartWidth, PictureHeadingHeight, PictureChartWidth, PictureChartHeight);
        PaintChart(painter, ChartLayout(charts[i], place, font), charts[i]);
    }
}

} // namespace

QString SuggestedPictureName(const std::string& market, int round, ChartFigure figure)
{
    return PathText(ExportFileName(market, round, "png", FigureFileName(figure)));
}

std::optional<PictureFormat> PictureFormatOf(const QString& path)
{
    if (path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        return PictureFormat::Png;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return PictureFormat::Svg;
    return std::nullopt;
}

QByteArray ChartPicture(const QVector<ChartData>& charts, PictureFormat format, const QFont& font, const QString& title)
{
    const QSize size(PictureChartWidth * static_cast<int>(charts.size()), PictureHeadingHeight + PictureChartHeight);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (format == PictureFormat::Svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // A pixel is a 96th of an inch, as on the screen and in the PNG, so
        // that a slide program gives both pictures the same size.
        generator.setResolution(ScreenDotsPerInch);
        generator.setTitle(title);
        QPainter painter;
        if (!painter.begin(&generator))
            return QByteArray();
        PaintCharts(painter, charts, font, title);
        painter.end();
        return bytes;
    }
    QImage image(size * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.setDotsPerMeterX(2 * ScreenDotsPerMeter);
    image.setDotsPerMeterY(2 * ScreenDotsPerMeter);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PaintCharts(painter, charts, font, title);
    }
    if (!image.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

/*
 * Paints a small chart with QPainter, either as bars or as one line per series. setData only
 * stores the labels and series and asks for a repaint; paintEvent then works out the scale and the
 * layout afresh from them and the current widget size. One vertical scale, which takes in zero,
 * serves all the series. A value not marked present is left out of both the scale and the drawing.
 */
#include "app/profit_chart.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace {

// Colours told apart easily, one per firm.
const QColor SeriesColours[] = {
    QColor(31, 119, 180), QColor(255, 127, 14),  QColor(44, 160, 44),   QColor(214, 39, 40),  QColor(148, 103, 189),
    QColor(140, 86, 75),  QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34), QColor(23, 190, 207)};

// Wraps round after the tenth colour, so index 12 gets the colour of index 2.
QColor ColourOf(int index)
{
    return SeriesColours[index % static_cast<int>(std::size(SeriesColours))];
}

} // namespace

ProfitChart::ProfitChart(Kind kind, const QString& title, QWidget* parent) : QWidget(parent), kind_(kind), title_(title)
{
    setMinimumSize(240, 160);
}

void ProfitChart::setData(const QStringList& labels, const QVector<Series>& series)
{
    labels_ = labels;
    series_ = series;
    // Only schedules a paint event; nothing is drawn before control returns to the event loop.
    update();
}

void ProfitChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().base());
    const QFontMetrics metrics(font());
    painter.drawText(QRect(0, 2, width(), metrics.height()), Qt::AlignHCenter, title_);

    // Both start at zero so that the zero line lies inside the plot: values 50 to 80 give a scale
    // of 0 to 80.
    double low = 0;
    double high = 0;
    for (const Series& one : series_) {
        for (int i = 0; i < one.values.size(); ++i) {
            // value(i) yields false past the end, so a short list of flags means the rest is
            // missing.
            if (!one.present.value(i))
                continue;
            low = std::min(low, one.values[i]);
            high = std::max(high, one.values[i]);
        }
    }
    // Without this, yOf would divide by zero when every value is zero or none is present.
    if (high == low)
        high = low + 1;
    const int left = metrics.horizontalAdvance(QStringLiteral("-00000000")) + 6;
    const QRect plot(left, metrics.height() + 8, width() - left - 10,
                     height() - 2 * metrics.height() - 16 - (kind_ == Kind::Lines ? metrics.height() : 0));
    if (plot.width() <= 0 || plot.height() <= 0 || labels_.isEmpty())
        return;
    // Pixels grow downwards, hence the subtraction: with low -50, high 150 and a height of 200,
    // zero lies 50 pixels above the bottom.
    auto yOf = [&](double value) { return plot.bottom() - (value - low) / (high - low) * plot.height(); };

    // The axis and the zero line, with the extremes written beside it.
    painter.setPen(palette().color(QPalette::Text));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    painter.drawText(QRect(0, static_cast<int>(yOf(high)) - metrics.height() / 2, left - 4, metrics.height()),
                     Qt::AlignRight, QString::number(static_cast<qint64>(high)));
    painter.drawText(QRect(0, static_cast<int>(yOf(low)) - metrics.height() / 2, left - 4, metrics.height()),
                     Qt::AlignRight, QString::number(static_cast<qint64>(low)));

    const double step = static_cast<double>(plot.width()) / labels_.size();
    for (int i = 0; i < labels_.size(); ++i) {
        painter.drawText(QRectF(plot.left() + i * step, plot.bottom() + 4, step, metrics.height()), Qt::AlignHCenter,
                         labels_[i]);
    }

    if (kind_ == Kind::Bars) {
        for (const Series& one : series_) {
            for (int i = 0; i < labels_.size() && i < one.values.size(); ++i) {
                if (!one.present.value(i))
                    continue;
                // A negative bar hangs below the zero line, so the ends are sorted to keep the
                // height positive.
                const double top = std::min(yOf(one.values[i]), yOf(0));
                const double bottom = std::max(yOf(one.values[i]), yOf(0));
                painter.fillRect(QRectF(plot.left() + i * step + step * 0.15, top, step * 0.7, bottom - top),
                                 one.values[i] < 0 ? QColor(214, 39, 40) : QColor(44, 160, 44));
            }
        }
        return;
    }

    for (int s = 0; s < series_.size(); ++s) {
        const Series& one = series_[s];
        QPainterPath path;
        bool started = false;
        for (int i = 0; i < labels_.size() && i < one.values.size(); ++i) {
            if (!one.present.value(i))
                continue;
            // The half step puts the point above the middle of its centred label.
            const QPointF point(plot.left() + (i + 0.5) * step, yOf(one.values[i]));
            // A missing value does not break the line; its neighbours are joined directly.
            if (started)
                path.lineTo(point);
            else
                path.moveTo(point);
            started = true;
            painter.setBrush(ColourOf(s));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(point, 2.5, 2.5);
        }
        // drawPath would otherwise fill the shape with the brush left by the dots.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ColourOf(s), 2));
        painter.drawPath(path);
        // The legend under the labels.
        const int legendWidth = plot.width() / std::max<qsizetype>(1, series_.size());
        painter.drawText(
            QRect(plot.left() + s * legendWidth, plot.bottom() + 4 + metrics.height(), legendWidth, metrics.height()),
            Qt::AlignHCenter, one.name);
    }
}

#include "app/results/results_document.h"

#include <algorithm>
#include <string_view>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>

#include "app/charts/chart_builder.h"
#include "app/charts/chart_layout.h"
#include "app/charts/chart_painter.h"
#include "app/game_text.h"
#include "game/files/command_failure.h"
#include "record/league_columns.h"
#include "record/market_record.h"
#include "record/market_results.h"

namespace {

// Sizes on the page, in points.
constexpr qreal HeadingPoints = 10;
constexpr qreal FooterPoints = 8;
constexpr qreal TablePoints = 8;
constexpr qreal SmallestTablePoints = 5.5;
constexpr qreal LargestFilePoints = 8;
constexpr qreal SmallestFilePoints = 4.5;
constexpr qreal Gap = 10;
constexpr qreal CellPadding = 3;
// The charts are laid out as the window's at this width, and scaled to the
// page, so that their text keeps its proportions.
constexpr qreal ChartWidth = 800;
constexpr int ChartTextPixels = 13;
// A result file is set in as many columns as it needs, up to this many.
constexpr int MostFileColumns = 3;

// Ligatures would turn "fi" into one glyph, which a reader searching the PDF
// for "firm" or "profit" would not find.
QFont PageFont(const QString& family, QFont::StyleHint hint, qreal points)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setFixedPitch(hint == QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

QFont TextFont(qreal points, bool bold = false)
{
    QFont font = PageFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, points);
    font.setBold(bold);
    return font;
}

QFont FixedFont(qreal points)
{
    return PageFont(QStringLiteral("DejaVu Sans Mono"), QFont::Monospace, points);
}

// Paints the pages in points, whatever the device's resolution.
class PagePainter {
public:
    PagePainter(QPagedPaintDevice& device, int pageCount)
        : device_(device), painter_(&device), dots_(device.logicalDpiX() / 72.0), pageCount_(pageCount)
    {
        const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
        page_ = QRectF(0, 0, area.width(), area.height());
    }

    QPainter& painter() { return painter_; }
    // The part of the page between the header and the footer, in points.
    QRectF body() const { return page_.adjusted(0, HeadingPoints * 2.2, 0, -FooterPoints * 2.5); }

    // Starts the page: a new one but for the first, with its header and
    // its footer.
    void startPage(const QString& heading, const QString& subject)
    {
        if (pageNumber_ > 0)
            device_.newPage();
        ++pageNumber_;
        painter_.setFont(TextFont(HeadingPoints, true));
        painter_.setPen(Qt::black);
        painter_.drawText(dots(QRectF(page_.left(), page_.top(), page_.width(), HeadingPoints * 1.6)),
                          Qt::AlignLeft | Qt::AlignVCenter, heading);
        painter_.setFont(TextFont(HeadingPoints));
        painter_.drawText(dots(QRectF(page_.left(), page_.top(), page_.width(), HeadingPoints * 1.6)),
                          Qt::AlignRight | Qt::AlignVCenter, subject);
        painter_.drawLine(dots(
            QLineF(page_.left(), page_.top() + HeadingPoints * 1.8, page_.right(), page_.top() + HeadingPoints * 1.8)));
        painter_.setFont(TextFont(FooterPoints));
        painter_.drawText(
            dots(QRectF(page_.left(), page_.bottom() - FooterPoints * 1.6, page_.width(), FooterPoints * 1.6)),
            Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(pageNumber_).arg(pageCount_));
    }

    // A rectangle, line or point in points, in the device's pixels.
    QRectF dots(const QRectF& points) const
    {
        return QRectF(points.x() * dots_, points.y() * dots_, points.width() * dots_, points.height() * dots_);
    }
    QLineF dots(const QLineF& points) const { return QLineF(points.p1() * dots_, points.p2() * dots_); }

    // The chart laid out as the window lays it out at ChartWidth, scaled to
    // fill the width of area and kept in its proportions.
    void chart(const ChartData& data, const QRectF& area)
    {
        const QRectF target = dots(area);
        const qreal scale = target.width() / ChartWidth;
        const QRectF logical(0, 0, ChartWidth, target.height() / scale);
        QFont font = TextFont(TablePoints);
        font.setPixelSize(ChartTextPixels);
        const ChartLayout layout(data, logical, font);
        painter_.save();
        painter_.translate(target.topLeft());
        painter_.scale(scale, scale);
        PaintChart(painter_, layout, data);
        painter_.restore();
    }

    // The metrics of a font on this device.
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, &device_); }
    qreal dotsPerPoint() const { return dots_; }

private:
    QPagedPaintDevice& device_;
    QPainter painter_;
    qreal dots_;
    QRectF page_;
    int pageCount_;
    int pageNumber_ = 0;
};

// The ranked table at the top of area; returns its height in points. The
// type gets smaller until every column fits the width.
qreal PaintTable(PagePainter& pages, const ResultsDocument& document, const QRectF& area)
{
    QStringList titles;
    for (const LeagueColumn& column : document.columns)
        titles << ShownText(column.title);
    std::vector<QStringList> cells;
    for (const LeagueRow& row : document.rows) {
        QStringList line;
        for (const LeagueColumn& column : document.columns)
            line << ShownText(LeagueCell(row, column.key, true));
        cells.push_back(line);
    }

    qreal points = TablePoints;
    std::vector<qreal> widths;
    for (;; points -= 0.5) {
        const QFontMetricsF body = pages.metrics(TextFont(points));
        const QFontMetricsF bold = pages.metrics(TextFont(points, true));
        widths.assign(titles.size(), 0);
        for (int c = 0; c < titles.size(); ++c) {
            widths[c] = bold.horizontalAdvance(titles[c]);
            for (const QStringList& line : cells)
                widths[c] = std::max(widths[c], body.horizontalAdvance(line.value(c)));
            widths[c] = widths[c] / pages.dotsPerPoint() + 2 * CellPadding;
        }
        qreal total = 0;
        for (qreal width : widths)
            total += width;
        if (total <= area.width() || points - 0.5 < SmallestTablePoints)
            break;
    }

    QPainter& painter = pages.painter();
    const qreal rowHeight = points * 1.8;
    qreal y = area.top();
    auto paintRow = [&](const QStringList& line, bool header) {
        painter.setFont(TextFont(points, header));
        qreal x = area.left();
        for (int c = 0; c < line.size(); ++c) {
            const QRectF cell(x + CellPadding, y, widths[c] - 2 * CellPadding, rowHeight);
            // Figures line up on the right, as in a spreadsheet; the titles too.
            painter.drawText(pages.dots(cell), Qt::AlignRight | Qt::AlignVCenter, line[c]);
            x += widths[c];
        }
        y += rowHeight;
        painter.setPen(QPen(header ? Qt::black : Qt::lightGray, 0));
        painter.drawLine(pages.dots(QLineF(area.left(), y, x, y)));
        painter.setPen(Qt::black);
    };
    paintRow(titles, true);
    for (const QStringList& line : cells)
        paintRow(line, false);
    return y - area.top();
}

// The result file's lines in as few columns as fit area, at the largest type
// that lets them.
void PaintResultFile(PagePainter& pages, const QString& text, const QRectF& area)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;
    qreal points = LargestFilePoints;
    int columns = 1;
    qreal columnWidth = 0;
    qreal lineHeight = 0;
    for (;; points -= 0.5) {
        const QFontMetricsF metrics = pages.metrics(FixedFont(points));
        lineHeight = metrics.lineSpacing() / pages.dotsPerPoint();
        qreal widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        columnWidth = widest / pages.dotsPerPoint() + Gap;
        const int perColumn = std::max(1, static_cast<int>(area.height() / lineHeight));
        columns = static_cast<int>((lines.size() + perColumn - 1) / perColumn);
        const bool fits = columns <= MostFileColumns && columns * columnWidth <= area.width() + Gap;
        if (fits || points - 0.5 < SmallestFilePoints)
            break;
    }
    QPainter& painter = pages.painter();
    painter.setFont(FixedFont(points));
    const int perColumn = std::max(1, static_cast<int>(area.height() / lineHeight));
    for (int i = 0; i < lines.size(); ++i) {
        const int column = i / perColumn;
        const QRectF box(area.left() + column * columnWidth, area.top() + (i % perColumn) * lineHeight, columnWidth,
                         lineHeight);
        painter.drawText(pages.dots(box), Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
}

// A firm's own line out of the market's lines, titled with its name.
ChartData LineOf(const ChartData& lines, int firm)
{
    ChartData one = lines;
    one.series.clear();
    for (const ChartSeries& series : lines.series) {
        if (series.firm == firm)
            one.series.push_back(series);
    }
    one.title = QStringLiteral("Firm %1: ").arg(firm) + lines.title;
    return one;
}

// A file's lines, each shown as a text from outside is, still ending in the
// file's CR LF.
QString ShownLines(std::string_view bytes)
{
    QString text;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        text += ShownText(bytes.substr(start, end - start));
        if (end < bytes.size())
            text += QStringLiteral("\r\n");
        start = end + 2;
    }
    return text;
}

} // namespace

ResultsDocument ReadResultsDocument(const MarketRecord& record, const MarketResults& results,
                                    const MarketCommand& command, ChartFigure figure)
{
    ResultsDocument document;
    document.heading = ShownText(results.heading(command));
    const CommandFigures* figures = command.figures();
    if (!figures)
        throw CommandFailure("The record in " + command.folder() + " holds no figures");
    const LeagueTable& league = figures->table;
    // The columns the window shows first: as many as the page has room for.
    const std::vector<bool> shown = ShownColumns(league.columns, ColumnChoice{});
    for (std::size_t i = 0; i < league.columns.size(); ++i) {
        if (shown[i])
            document.columns.push_back(league.columns[i]);
    }
    document.rows = league.rows;
    document.bars = FirmBars(&figures->rows, figure, command.round());
    // The pages are of the whole market: figures of a round that cannot be
    // read fail them, where the window's line chart shows a gap.
    const std::vector<const MarketCommand*> rounds = results.rounds();
    for (const MarketCommand* round : rounds)
        round->figures();
    document.lines = RoundLines(rounds, figure);

    std::vector<int> firms;
    for (const LeagueRow& row : league.rows)
        firms.push_back(row.firm);
    std::sort(firms.begin(), firms.end());
    for (int firm : firms) {
        const std::string name = "resultfile" + std::to_string(firm);
        const std::optional<std::string> bytes = record.fileBytes(command.folder(), firm, name);
        ResultsDocument::FirmPage page;
        page.firm = firm;
        // The files are the game's bytes, as the students read them, each
        // line shown as every text from outside is.
        page.resultFile = bytes ? ShownLines(*bytes) : FormedText("The record holds no copy of " + name + ".");
        page.line = LineOf(document.lines, firm);
        document.firms.push_back(std::move(page));
    }
    return document;
}

void PaintResultsDocument(QPagedPaintDevice& device, const ResultsDocument& document)
{
    PagePainter pages(device, 1 + static_cast<int>(document.firms.size()));
    pages.startPage(document.heading, QStringLiteral("League table"));
    const QRectF body = pages.body();
    const qreal tableHeight = PaintTable(pages, document, body);
    const qreal chartTop = body.top() + tableHeight + Gap;
    const qreal chartHeight = (body.bottom() - chartTop - Gap) / 2;
    if (chartHeight > 0) {
        pages.chart(document.bars, QRectF(body.left(), chartTop, body.width(), chartHeight));
        pages.chart(document.lines, QRectF(body.left(), chartTop + chartHeight + Gap, body.width(), chartHeight));
    }

    for (const ResultsDocument::FirmPage& firm : document.firms) {
        pages.startPage(document.heading, QStringLiteral("Firm %1").arg(firm.firm));
        const QRectF area = pages.body();
        const qreal lineHeight = std::min<qreal>(180, area.height() / 4);
        pages.chart(firm.line, QRectF(area.left(), area.top(), area.width(), lineHeight));
        PaintResultFile(pages, firm.resultFile, area.adjusted(0, lineHeight + Gap, 0, 0));
    }
}

QPageLayout ResultsPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

QByteArray ResultsPdf(const ResultsDocument& document, const QString& title)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ResultsPageLayout());
        writer.setResolution(300);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("hotelsim"));
        PaintResultsDocument(writer, document);
    }
    buffer.close();
    return bytes;
}

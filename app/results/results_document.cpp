#include "app/results/results_document.h"

#include <algorithm>
#include <vector>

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
#include "app/results/handout_page.h"
#include "app/results/page_font.h"
#include "game/files/command_failure.h"
#include "record/markets/league_columns.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"

namespace {

// Sizes on the page, in points.
constexpr qreal HeadingPoints = 10;
// No smaller than the type of a firm's page, which it foots.
constexpr qreal FooterPoints = SmallestHandoutPoints;
constexpr qreal TablePoints = 8;
constexpr qreal SmallestTablePoints = 5.5;
constexpr qreal Gap = 10;
constexpr qreal CellPadding = 3;
// The charts are laid out as the window's at this width, and scaled to the
// page, so that their text keeps its proportions.
constexpr qreal ChartWidth = 800;
constexpr int ChartTextPixels = 13;
// Dots per inch of a printer's print to a PDF file.
constexpr int PrintToFileResolution = 1200;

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

    // How many pages it has started.
    int painted() const { return painted_; }

    // Starts the page of that number in the whole document, on a new sheet
    // but for the first, with its header and its footer.
    void startPage(int pageNumber, const QString& heading, const QString& subject)
    {
        if (painted_ > 0)
            device_.newPage();
        ++painted_;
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
            Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(pageNumber).arg(pageCount_));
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
    int painted_ = 0;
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

// The first page: the ranked table and both charts.
void PaintLeaguePage(PagePainter& pages, const ResultsDocument& document, int pageNumber)
{
    pages.startPage(pageNumber, document.heading, QStringLiteral("League table"));
    const QRectF body = pages.body();
    const qreal tableHeight = PaintTable(pages, document, body);
    const qreal chartTop = body.top() + tableHeight + Gap;
    const qreal chartHeight = (body.bottom() - chartTop - Gap) / 2;
    if (chartHeight > 0) {
        pages.chart(document.bars, QRectF(body.left(), chartTop, body.width(), chartHeight));
        pages.chart(document.lines, QRectF(body.left(), chartTop + chartHeight + Gap, body.width(), chartHeight));
    }
}

// The page of a firm to hand out: the pages after the first, in firm order.
void PaintFirmPage(PagePainter& pages, const ResultsDocument& document, int pageNumber)
{
    const ResultsDocument::FirmPage& firm = document.firms[static_cast<std::size_t>(pageNumber - 2)];
    pages.startPage(pageNumber, document.heading, QStringLiteral("Firm %1").arg(firm.firm));
    PaintHandoutPage(pages.painter(), pages.dotsPerPoint(), pages.body(), firm);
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
    // Nobody can choose another round on paper.
    document.bars = FirmBarsToPresent(&figures->rows, figure, command.round());
    // The pages are of the market up to the round shown: figures of a round
    // that cannot be read fail them, where the window's line chart shows a
    // gap.
    const std::vector<const MarketCommand*> rounds = results.roundsThrough(command.round());
    for (const MarketCommand* round : rounds)
        round->figures();
    document.lines = RoundLines(rounds, figure, command.round());

    std::vector<LeagueRow> byFirm = league.rows;
    std::sort(byFirm.begin(), byFirm.end(), [](const LeagueRow& a, const LeagueRow& b) { return a.firm < b.firm; });
    for (const LeagueRow& row : byFirm) {
        ResultsDocument::FirmPage page;
        page.firm = row.firm;
        page.row = row;
        page.firmCount = static_cast<int>(league.rows.size());
        page.resultFile = record.fileBytes(command.folder(), row.firm, "resultfile" + std::to_string(row.firm));
        if (page.resultFile)
            page.statement = ReadResultStatement(*page.resultFile);
        page.line = FirmAgainstAverage(document.lines, figure, row.firm);
        document.firms.push_back(std::move(page));
    }
    return document;
}

int ResultsPageCount(const ResultsDocument& document)
{
    return 1 + static_cast<int>(document.firms.size());
}

int PaintResultsDocument(QPagedPaintDevice& device, const ResultsDocument& document, const PageSelection& selection)
{
    const int count = ResultsPageCount(document);
    std::vector<int> chosen;
    for (int page = 1; page <= count; ++page) {
        if (selection.pages.isEmpty() || selection.pages.contains(page))
            chosen.push_back(page);
    }
    // A painter begun on a printer gives it a sheet, blank or not.
    if (chosen.empty())
        return 0;
    std::vector<int> sheets;
    const int copies = std::max(1, selection.copies);
    for (int copy = 0; copy < copies; ++copy) {
        for (int page : chosen)
            sheets.push_back(page);
    }
    if (!selection.collate)
        std::stable_sort(sheets.begin(), sheets.end());
    if (selection.lastFirst)
        std::reverse(sheets.begin(), sheets.end());
    PagePainter pages(device, count);
    for (int page : sheets) {
        if (page == 1)
            PaintLeaguePage(pages, document, page);
        else
            PaintFirmPage(pages, document, page);
    }
    return pages.painted();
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
        // The resolution of a print to a file (QPrinter::HighResolution):
        // the type is measured on the device, and the two documents must
        // break their lines and columns alike.
        writer.setResolution(PrintToFileResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("hotelsim"));
        PaintResultsDocument(writer, document);
    }
    buffer.close();
    return bytes;
}

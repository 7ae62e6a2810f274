#include "app/results/handout_page.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include <QColor>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

#include "app/charts/chart_layout.h"
#include "app/charts/chart_painter.h"
#include "app/charts/grouped_number.h"
#include "app/game_text.h"
#include "app/results/page_font.h"
#include "app/window/shown_text.h"
#include "record/markets/league_columns.h"
#include "record/store/record_files.h"

namespace {

// Sizes on the page, in points.
constexpr qreal TitlePoints = 13;
constexpr qreal SubtitlePoints = 10;
constexpr qreal SectionPoints = 10.5;
constexpr qreal BodyPoints = 9.5;
constexpr qreal NotePoints = SmallestHandoutPoints;
constexpr qreal FilePoints = SmallestHandoutPoints;
// The chart is laid out in points, its text this size.
constexpr int ChartPoints = 10;
constexpr qreal ColumnGap = 18;
constexpr qreal SectionGap = 12;
constexpr qreal GroupGap = 4;
constexpr qreal CellPadding = 3;
// The income statement's share of the width; the balance sheet has the rest.
constexpr qreal StatementShare = 0.58;
// A firm's column of the studies, at most; ten firms take less.
constexpr qreal WidestStudyCell = 56;
// A chart lower than this says too little to be worth its room; a higher
// one than this only stretches.
constexpr qreal LowestChart = 110;
constexpr qreal HighestChart = 280;
// More lines, or longer ones, than a page of 9-point type can show.
constexpr qsizetype MostFileLines = 1000;
constexpr std::size_t LongestFileLine = 200;

const QColor Ink(0, 0, 0);
const QColor Note(64, 64, 64);
const QColor Rule(160, 160, 160);
const QColor OwnFirm(232, 232, 232);

// Paints in points, whatever the device's resolution.
class Sheet {
public:
    Sheet(QPainter& painter, qreal dots) : painter_(painter), dots_(dots) {}

    qreal lineHeight(const QFont& font) const { return metrics(font).lineSpacing() / dots_; }
    qreal width(const QFont& font, const QString& text) const { return metrics(font).horizontalAdvance(text) / dots_; }
    // Cut as a window's label cuts it, the "..." outside a right-to-left
    // name's isolate. The room is rounded up to a whole dot: a text as wide
    // as its room, to the fraction of a dot, is not cut.
    QString elided(const QFont& font, const QString& text, qreal width) const
    {
        return ElidedText(QFontMetrics(font, painter_.device()), text, static_cast<int>(std::ceil(width * dots_)));
    }

    void text(const QRectF& box, int flags, const QString& text, const QFont& font, const QColor& colour = Ink)
    {
        painter_.setFont(font);
        painter_.setPen(colour);
        painter_.drawText(dots(box), flags, text);
    }
    void rule(qreal left, qreal right, qreal y, qreal points = 0.5)
    {
        painter_.setPen(QPen(Rule, points * dots_));
        painter_.drawLine(QLineF(left * dots_, y * dots_, right * dots_, y * dots_));
    }
    void fill(const QRectF& box, const QColor& colour) { painter_.fillRect(dots(box), colour); }

    // The chart laid out in points, so that its text has the size it says.
    void chart(const ChartData& data, const QRectF& area)
    {
        QFont font = TextFont(ChartPoints);
        font.setPixelSize(ChartPoints);
        const ChartLayout layout(data, area, font);
        painter_.save();
        painter_.scale(dots_, dots_);
        PaintChart(painter_, layout, data);
        painter_.restore();
    }

private:
    QFontMetricsF metrics(const QFont& font) const { return QFontMetricsF(font, painter_.device()); }
    QRectF dots(const QRectF& points) const
    {
        return QRectF(points.x() * dots_, points.y() * dots_, points.width() * dots_, points.height() * dots_);
    }

    QPainter& painter_;
    qreal dots_;
};

// A caption of the file as a statement shows it: "REVENUE" as "Revenue",
// "cash and bank" as "Cash and bank".
QString Caption(std::string_view text)
{
    QString caption = ShownText(text);
    if (caption == caption.toUpper())
        caption = caption.toLower();
    if (!caption.isEmpty())
        caption[0] = caption[0].toUpper();
    return caption;
}

QString Amount(std::int64_t value)
{
    return FormedText(GroupedInteger(value));
}

// A figure with as many decimals as it needs of those it has: 22.00 -> "22".
QString Figure(double value, int decimals)
{
    if (std::fabs(value - std::round(value)) < 1e-9)
        decimals = 0;
    return FormedText(GroupedNumber(value, std::clamp(decimals, 0, 17)));
}

// Totals and results stand out, the way a set statement has them.
bool IsTotal(const std::string& caption)
{
    return caption.starts_with("total") || caption.starts_with("gross margin") || caption.starts_with("profit");
}

// The studies' names in a table's first column, by their number.
QString StudyName(const Study& study)
{
    switch (study.number) {
    case 19:
        return QStringLiteral("Price, individuals");
    case 20:
        return QStringLiteral("Price, groups");
    case 21:
        return QStringLiteral("Price, diner");
    case 22:
        return QStringLiteral("Advertising");
    case 23:
        return QStringLiteral("Promotion");
    case 24:
        return QStringLiteral("Sales reps");
    case 25:
        return QStringLiteral("Interactive marketing");
    case 26:
        return QStringLiteral("Salary increase");
    case DemandStudy:
        return QStringLiteral("Industry demand");
    case IndirectCostStudy:
        return QStringLiteral("Indirect cost (%)");
    case 29:
        return QStringLiteral("Guest/personnel ratio");
    default:
        return Caption(study.title);
    }
}

// Lays rows of one height top down while they fit above the bottom, so
// that a file of more lines than a page holds loses its last ones, never the
// page's footer; the painting is the caller's.
class Rows {
public:
    Rows(qreal top, qreal bottom, qreal height) : y_(top), bottom_(bottom), height_(height) {}

    // The box of the next row, or nothing when it would pass the bottom.
    std::optional<QRectF> next(qreal left, qreal width)
    {
        if (y_ + height_ > bottom_ + 0.01)
            return std::nullopt;
        const QRectF box(left, y_, width, height_);
        y_ += height_;
        return box;
    }
    void gap(qreal points) { y_ = std::min(y_ + points, bottom_); }
    qreal y() const { return y_; }

private:
    qreal y_;
    qreal bottom_;
    qreal height_;
};

// A caption at the left and its amount at the right of one row.
void PaintEntry(Sheet& sheet, const QRectF& box, const QString& caption, const QString& amount, bool bold)
{
    const QFont font = TextFont(BodyPoints, bold);
    const qreal amountWidth = sheet.width(font, amount);
    sheet.text(box, Qt::AlignRight | Qt::AlignVCenter, amount, font);
    sheet.text(box.adjusted(0, 0, -amountWidth - CellPadding * 2, 0), Qt::AlignLeft | Qt::AlignVCenter,
               sheet.elided(font, caption, box.width() - amountWidth - CellPadding * 2), font);
}

// A section's title and the rule under it; returns the y below.
qreal PaintSectionTitle(Sheet& sheet, const QRectF& area, const QString& title)
{
    const QFont font = TextFont(SectionPoints, true);
    const qreal height = sheet.lineHeight(font);
    sheet.text(QRectF(area.left(), area.top(), area.width(), height), Qt::AlignLeft | Qt::AlignVCenter, title, font);
    sheet.rule(area.left(), area.right(), area.top() + height + 1, 0.8);
    return area.top() + height + 4;
}

qreal BodyRow(const Sheet& sheet)
{
    return sheet.lineHeight(TextFont(BodyPoints, true)) * 1.05;
}

// The income statement in area; returns the y below it.
qreal PaintIncome(Sheet& sheet, const QRectF& area, const std::vector<StatementLine>& lines)
{
    Rows rows(PaintSectionTitle(sheet, area, QStringLiteral("Income statement")), area.bottom(), BodyRow(sheet));
    StatementLine::Kind last = StatementLine::Kind::Break;
    for (const StatementLine& line : lines) {
        const StatementLine::Kind kind = std::exchange(last, line.kind);
        // A group's heading stands right over its lines.
        if (line.kind == StatementLine::Kind::Break) {
            if (kind != StatementLine::Kind::Heading)
                rows.gap(GroupGap);
            continue;
        }
        const std::optional<QRectF> box = rows.next(area.left(), area.width());
        if (!box)
            break;
        if (line.kind == StatementLine::Kind::Heading) {
            sheet.text(*box, Qt::AlignLeft | Qt::AlignVCenter, Caption(line.caption), TextFont(BodyPoints, true));
            continue;
        }
        const bool total = IsTotal(line.caption);
        if (total)
            sheet.rule(box->right() - box->width() * 0.3, box->right(), box->top());
        PaintEntry(sheet, *box, Caption(line.caption), Amount(line.amount), total);
    }
    return rows.y();
}

// The balance sheet's two sides one under the other in area; returns the y
// below it.
qreal PaintBalance(Sheet& sheet, const QRectF& area, const ResultStatement& statement)
{
    Rows rows(PaintSectionTitle(sheet, area, QStringLiteral("Balance sheet")), area.bottom(), BodyRow(sheet));
    const std::pair<QString, const std::vector<NamedFigure>*> sides[] = {
        {QStringLiteral("Assets"), &statement.assets}, {QStringLiteral("Liabilities"), &statement.liabilities}};
    for (const auto& [name, entries] : sides) {
        if (entries->empty())
            continue;
        const std::optional<QRectF> head = rows.next(area.left(), area.width());
        if (!head)
            break;
        sheet.text(*head, Qt::AlignLeft | Qt::AlignVCenter, name, TextFont(BodyPoints, true));
        for (const NamedFigure& entry : *entries) {
            const std::optional<QRectF> box = rows.next(area.left(), area.width());
            if (!box)
                break;
            const bool total = IsTotal(entry.name);
            if (total)
                sheet.rule(box->right() - box->width() * 0.45, box->right(), box->top());
            PaintEntry(sheet, *box, Caption(entry.name), Amount(entry.value), total);
        }
        rows.gap(GroupGap * 2);
    }
    return rows.y();
}

// The studies the firm ordered: the demand in a line, the others as a table
// of a row per study and a column per firm, the firm's own shaded. Returns
// the y below it.
qreal PaintStudies(Sheet& sheet, const QRectF& area, const std::vector<Study>& studies, int own)
{
    Rows rows(PaintSectionTitle(sheet, area, QStringLiteral("Market research ordered")), area.bottom(), BodyRow(sheet));
    const QFont body = TextFont(BodyPoints);
    const QFont bold = TextFont(BodyPoints, true);
    std::vector<const Study*> table;
    int firms = 0;
    for (const Study& study : studies) {
        if (study.demand) {
            if (const std::optional<QRectF> box = rows.next(area.left(), area.width()))
                sheet.text(*box, Qt::AlignLeft | Qt::AlignVCenter,
                           StudyName(study) + QStringLiteral(": ") + Figure(*study.demand, 2), body);
            continue;
        }
        if (study.rows.empty())
            continue;
        table.push_back(&study);
        for (const StudyRow& row : study.rows)
            firms = std::max(firms, row.firm);
    }
    if (table.empty()) {
        const std::optional<QRectF> box = studies.empty() ? rows.next(area.left(), area.width()) : std::nullopt;
        if (box)
            sheet.text(*box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("None."), body);
        return rows.y();
    }

    qreal labelWidth = sheet.width(bold, QStringLiteral("Firm"));
    for (const Study* study : table)
        labelWidth = std::max(labelWidth, sheet.width(body, StudyName(*study)));
    labelWidth = std::min(labelWidth + CellPadding * 2, area.width() * 0.4);
    // A few firms keep their figures near their names, not spread across
    // the page.
    const qreal cell = std::min((area.width() - labelWidth) / firms, WidestStudyCell);
    const qreal tableRight = area.left() + labelWidth + cell * firms;
    auto column = [&](int firm) { return area.left() + labelWidth + (firm - 1) * cell; };

    // The firm's own column shaded behind its figures, down as far as the
    // rows will reach.
    if (own >= 1 && own <= firms) {
        const qreal height = std::min(BodyRow(sheet) * static_cast<qreal>(table.size() + 1), area.bottom() - rows.y());
        sheet.fill(QRectF(column(own), rows.y(), cell, height), OwnFirm);
    }
    std::optional<QRectF> head = rows.next(area.left(), area.width());
    if (!head)
        return rows.y();
    sheet.text(head->adjusted(0, 0, -(area.width() - labelWidth), 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Firm"), bold);
    for (int firm = 1; firm <= firms; ++firm) {
        const QRectF box(column(firm), head->top(), cell - CellPadding, head->height());
        sheet.text(box, Qt::AlignRight | Qt::AlignVCenter, QString::number(firm), bold);
    }
    sheet.rule(area.left(), tableRight, head->bottom());
    for (const Study* study : table) {
        const std::optional<QRectF> box = rows.next(area.left(), area.width());
        if (!box)
            break;
        sheet.text(QRectF(box->left(), box->top(), labelWidth - CellPadding, box->height()),
                   Qt::AlignLeft | Qt::AlignVCenter, sheet.elided(body, StudyName(*study), labelWidth - CellPadding),
                   body);
        for (const StudyRow& row : study->rows) {
            const double value =
                study->number == IndirectCostStudy ? IndirectCostPercent(row.value, row.firm, own) : row.value;
            const int decimals = study->number == IndirectCostStudy ? 2 : row.decimals;
            sheet.text(QRectF(column(row.firm), box->top(), cell - CellPadding, box->height()),
                       Qt::AlignRight | Qt::AlignVCenter, Figure(value, decimals), row.firm == own ? bold : body);
        }
    }
    return rows.y();
}

// Lines under the title that say what the page leaves out, and why.
qreal PaintNotes(Sheet& sheet, const QRectF& area, const QStringList& notes)
{
    const QFont font = TextFont(NotePoints);
    Rows rows(area.top(), area.bottom(), sheet.lineHeight(font));
    for (const QString& note : notes) {
        const std::optional<QRectF> box = rows.next(area.left(), area.width());
        if (!box)
            break;
        sheet.text(*box, Qt::AlignLeft | Qt::AlignVCenter, sheet.elided(font, note, area.width()), font, Note);
    }
    return rows.y();
}

// The file as it stands in as many columns as fit, each line cut to its
// column; what does not fit the page is left out, and the last line says
// how much. However large the file, only what a page can hold is measured.
void PaintFileText(Sheet& sheet, const QRectF& area, const std::string& bytes)
{
    QStringList lines;
    qsizetype total = 0;
    ForEachLine(bytes, [&](std::string_view line) {
        if (++total <= MostFileLines)
            lines << ShownText(line.substr(0, LongestFileLine));
    });
    const QFont font = FixedFont(FilePoints);
    const qreal lineHeight = sheet.lineHeight(font);
    qreal widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, sheet.width(font, line));
    const qreal columnWidth = std::min(widest + ColumnGap, area.width());
    const int columns = std::max(1, static_cast<int>((area.width() + ColumnGap) / columnWidth));
    // A file that does not fit gives its last line of the page to the count
    // of the lines left out, across the whole width.
    int perColumn = std::max(1, static_cast<int>(area.height() / lineHeight));
    if (total > static_cast<qsizetype>(columns) * perColumn)
        perColumn = std::max(1, perColumn - 1);
    const qsizetype room = static_cast<qsizetype>(columns) * perColumn;
    if (lines.size() > room)
        lines.resize(room);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int column = static_cast<int>(i / perColumn);
        const QRectF box(area.left() + column * columnWidth,
                         area.top() + static_cast<qreal>(i % perColumn) * lineHeight, columnWidth - ColumnGap,
                         lineHeight);
        sheet.text(box, Qt::AlignLeft | Qt::AlignVCenter, sheet.elided(font, lines[i], box.width()), font);
    }
    if (total > lines.size())
        sheet.text(QRectF(area.left(), area.top() + perColumn * lineHeight, area.width(), lineHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("... %1 more lines").arg(total - lines.size()),
                   font);
}

// "Firm 3: rank 2 of 10" and the firm's guests and share; returns the y
// below.
qreal PaintTitle(Sheet& sheet, const QRectF& area, const ResultsDocument::FirmPage& page)
{
    const QFont title = TextFont(TitlePoints, true);
    const qreal height = sheet.lineHeight(title);
    const QRectF box(area.left(), area.top(), area.width(), height);
    QString heading = QStringLiteral("Firm %1").arg(page.firm);
    QStringList figures;
    // A firm without a profit/loss (every firm at the initialization) has
    // no rank.
    if (page.row.rank)
        heading += QStringLiteral(": rank %1 of %2").arg(*page.row.rank).arg(page.firmCount);
    else
        heading += QStringLiteral(" of %1").arg(page.firmCount);
    if (const std::optional<std::int64_t> guests = page.row.amount(GuestsKey))
        figures << Amount(*guests) + (*guests == 1 ? QStringLiteral(" guest") : QStringLiteral(" guests"));
    if (!page.row.share.empty())
        figures << QStringLiteral("share ") + ShownText(page.row.share) + QStringLiteral("%");
    if (figures.isEmpty() && !page.statement.hasIncome && page.statement.hasBalance)
        figures << QStringLiteral("opening balance");
    const QFont subtitle = TextFont(SubtitlePoints);
    const QString right = figures.join(QStringLiteral(", "));
    sheet.text(box, Qt::AlignRight | Qt::AlignBottom, right, subtitle);
    sheet.text(box.adjusted(0, 0, -sheet.width(subtitle, right) - ColumnGap, 0), Qt::AlignLeft | Qt::AlignBottom,
               heading, title);
    return area.top() + height + SectionGap / 2;
}

} // namespace

void PaintHandoutPage(QPainter& painter, qreal dotsPerPoint, const QRectF& area, const ResultsDocument::FirmPage& page)
{
    Sheet sheet(painter, dotsPerPoint);
    qreal y = PaintTitle(sheet, area, page);
    const ResultStatement& statement = page.statement;
    const QRectF below(area.left(), y, area.width(), area.bottom() - y);
    // The line over the rounds comes from the record's figures, which a
    // missing or damaged file leaves whole.
    auto chart = [&](qreal top) {
        const qreal height = std::min(area.bottom() - top, HighestChart);
        if (page.line.hasPoints() && height >= LowestChart)
            sheet.chart(page.line, QRectF(area.left(), top, area.width(), height));
    };
    if (!page.resultFile) {
        chart(PaintNotes(sheet, below, {QStringLiteral("The record holds no copy of resultfile%1.").arg(page.firm)}) +
              SectionGap);
        return;
    }
    if (!statement.readable()) {
        y = PaintNotes(sheet, below,
                       {QStringLiteral("This file is not laid out as a result file, so it is shown as it stands.")});
        PaintFileText(sheet, QRectF(area.left(), y, area.width(), area.bottom() - y), *page.resultFile);
        return;
    }

    QStringList notes;
    if (statement.cutShort)
        notes << QStringLiteral("The result file ends in the middle of a line: its writing was stopped.");
    if (statement.unreadLines == 1)
        notes << QStringLiteral("1 line of the result file is not of its form and is not shown.");
    if (statement.unreadLines > 1)
        notes << QStringLiteral("%1 lines of the result file are not of its form and are not shown.")
                     .arg(statement.unreadLines);
    y = PaintNotes(sheet, below, notes);
    if (!notes.isEmpty())
        y += SectionGap / 2;

    // The statement at the left, the balance beside it; a file with no
    // statement (the initialization's) has the balance at the left.
    const qreal statementWidth = (area.width() - ColumnGap) * StatementShare;
    const QRectF left(area.left(), y, statementWidth, area.bottom() - y);
    const QRectF right(left.right() + ColumnGap, y, area.right() - left.right() - ColumnGap, area.bottom() - y);
    qreal bottom = y;
    if (statement.hasIncome) {
        bottom = std::max(bottom, PaintIncome(sheet, left, statement.income));
        if (statement.hasBalance)
            bottom = std::max(bottom, PaintBalance(sheet, right, statement));
    } else if (statement.hasBalance) {
        bottom = std::max(bottom, PaintBalance(sheet, left, statement));
    }
    y = bottom > left.top() ? bottom + SectionGap : bottom;
    if (statement.hasStudies && y < area.bottom())
        y = PaintStudies(sheet, QRectF(area.left(), y, area.width(), area.bottom() - y), statement.studies, page.firm) +
            SectionGap;

    chart(y);
}

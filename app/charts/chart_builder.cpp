/*
 * Turns league rows into ChartData by two routes. FirmBars makes one series per row, each holding
 * a single point, while RoundLines makes one series per firm with a place for each round.
 * FirmBarsToPresent and FirmAgainstAverage start from the chart those two return and change parts
 * of it. The builders set emptyText even where there are values, because ChartData::hasPoints
 * decides later whether it is shown. A value that is absent stays an empty optional, so it never
 * counts as zero.
 */
#include "app/charts/chart_builder.h"

#include <algorithm>
#include <map>

#include "app/charts/firm_palette.h"
#include "app/charts/grouped_number.h"
#include "app/game_text.h"

namespace {

QString FirmName(int firm)
{
    return QStringLiteral("Firm %1").arg(firm);
}

QString RoundName(int round)
{
    return round > 0 ? QStringLiteral("round %1").arg(round) : QStringLiteral("initialization");
}

ChartPoint Point(const FigureValue& value, int firm, int round)
{
    return ChartPoint{value.value,
                      FirmName(firm) + QStringLiteral(", ") + RoundName(round) + QStringLiteral(": ") +
                          FormedText(value.text),
                      FormedText(value.text)};
}

} // namespace

ChartData FirmBars(const std::vector<LeagueRow>* rows, ChartFigure figure, int round)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Bars;
    chart.title = FormedText(FigureName(figure)) + QStringLiteral(" by firm, ") + RoundName(round);
    chart.categoryTitle = QStringLiteral("Firm");
    chart.valueTitle = FormedText(FigureAxisTitle(figure));
    chart.wholeNumbers = FigureIsWhole(figure);
    const QString figureText = FormedText(FigureName(figure)).toLower();
    // Null rows leave the chart without series, so it has no categories either and shows only this
    // sentence.
    if (!rows) {
        chart.emptyText = round > 0 ? QStringLiteral("No figures kept for round %1.").arg(round)
                                    : QStringLiteral("No figures kept for the initialization.");
        return chart;
    }
    if (round == 0)
        chart.emptyText =
            QStringLiteral("No ") + figureText + QStringLiteral(" at the initialization: choose a round.");
    else
        chart.emptyText = QStringLiteral("No ") + figureText + QStringLiteral(" kept for round %1.").arg(round);
    // Sorted in a copy, as the caller's rows are const and stay in the file's order.
    std::vector<LeagueRow> byFirm = *rows;
    std::stable_sort(byFirm.begin(), byFirm.end(),
                     [](const LeagueRow& a, const LeagueRow& b) { return a.firm < b.firm; });
    for (const LeagueRow& row : byFirm) {
        ChartSeries series{row.firm, FirmName(row.firm), {}};
        const std::optional<FigureValue> value = FigureOf(row, figure);
        // A firm without the figure still gets a series with one empty point, which keeps its
        // place and label among the bars.
        series.points.push_back(value ? std::optional<ChartPoint>(Point(*value, row.firm, round)) : std::nullopt);
        chart.series.push_back(series);
    }
    return chart;
}

ChartData FirmBarsToPresent(const std::vector<LeagueRow>* rows, ChartFigure figure, int round)
{
    // Null rows keep the sentence FirmBars chose; only rows that exist at round 0 get the new one.
    ChartData chart = FirmBars(rows, figure, round);
    // The opening balance stands in the table; the figure has no value yet.
    if (round == 0 && rows)
        chart.emptyText =
            QStringLiteral("No ") + FormedText(FigureName(figure)).toLower() + QStringLiteral(" before round 1.");
    return chart;
}

ChartData RoundLines(const std::vector<const MarketCommand*>& rounds, ChartFigure figure, std::optional<int> shownRound)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Lines;
    chart.title = FormedText(FigureName(figure)) + QStringLiteral(" over the rounds");
    chart.categoryTitle = QStringLiteral("Round");
    chart.valueTitle = FormedText(FigureAxisTitle(figure));
    chart.wholeNumbers = FigureIsWhole(figure);
    if (!rounds.empty())
        chart.emptyText =
            QStringLiteral("No ") + FormedText(FigureName(figure)).toLower() + QStringLiteral(" kept for any round.");
    else if (shownRound == 0)
        chart.emptyText = QStringLiteral("No round yet at the initialization: the lines begin with round 1.");
    else
        chart.emptyText = QStringLiteral("No round played yet.");
    // The map is keyed by firm number, so the series come out in ascending order whatever order
    // the rows had.
    std::map<int, ChartSeries> byFirm;
    const int count = static_cast<int>(rounds.size());
    for (int i = 0; i < count; ++i) {
        const MarketCommand& round = *rounds[static_cast<std::size_t>(i)];
        chart.categories << QString::number(round.round());
        // The mark is an index into categories, not a round number: with rounds 1, 2, 3 and round
        // 2 shown it is 1. An empty shownRound equals no round and marks nothing.
        if (round.round() == shownRound)
            chart.markedCategory = i;
        const CommandFigures* figures = round.readableFigures();
        // The category is already added, so an unreadable round keeps its place and the points
        // after it stay aligned.
        if (!figures)
            continue;
        for (const LeagueRow& row : figures->rows) {
            ChartSeries& series = byFirm[row.firm];
            series.firm = row.firm;
            series.name = FirmName(row.firm);
            // Sized to all rounds before points[i] is written. A firm first met in the third round
            // has empty points for the first two; later calls change nothing.
            series.points.resize(count);
            if (const std::optional<FigureValue> value = FigureOf(row, figure))
                series.points[i] = Point(*value, row.firm, round.round());
        }
    }
    for (auto& [firm, series] : byFirm)
        chart.series.push_back(series);
    return chart;
}

ChartData FirmAgainstAverage(const ChartData& lines, ChartFigure figure, int firm)
{
    // The copy carries over the axis titles, categories, mark and emptyText.
    ChartData chart = lines;
    chart.title = FirmName(firm) + QStringLiteral(": ") + lines.title;
    chart.series.clear();
    const int count = lines.categories.size();
    ChartSeries own{firm, FirmName(firm), QVector<std::optional<ChartPoint>>(count)};
    ChartSeries average{MarketAverageSeries, QStringLiteral("Market average"),
                        QVector<std::optional<ChartPoint>>(count)};
    for (int i = 0; i < count; ++i) {
        double sum = 0;
        int firms = 0;
        for (const ChartSeries& series : lines.series) {
            // value(i) gives an empty point where a series is shorter than the categories.
            const std::optional<ChartPoint>& point = series.points.value(i);
            if (!point)
                continue;
            sum += point->value;
            ++firms;
            if (series.firm == firm)
                own.points[i] = point;
        }
        // With no value in the round the average stays a gap, and the division by zero is avoided.
        if (firms == 0)
            continue;
        // Divides by the firms that have a value: 100 and 200 with a third firm missing give 150,
        // not 100.
        const double mean = sum / firms;
        // A mean of whole amounts is shown whole, a mean share to a tenth.
        const QString text = figure == ChartFigure::Share ? FormedText(GroupedNumber(mean, 1)) + QStringLiteral("%")
                                                          : FormedText(GroupedNumber(mean, 0));
        // Every category of the lines is a round's number.
        average.points[i] = ChartPoint{
            mean, QStringLiteral("Market average, round ") + lines.categories[i] + QStringLiteral(": ") + text, text};
    }
    chart.series = {own, average};
    return chart;
}

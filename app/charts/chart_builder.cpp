#include "app/charts/chart_builder.h"

#include <algorithm>
#include <map>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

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
    return ChartPoint{
        value.value, FirmName(firm) + QStringLiteral(", ") + RoundName(round) + QStringLiteral(": ") + Text(value.text),
        Text(value.text)};
}

} // namespace

ChartData FirmBars(const std::vector<LeagueRow>* rows, ChartFigure figure, int round)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Bars;
    chart.title = Text(FigureName(figure)) + QStringLiteral(" by firm, ") + RoundName(round);
    chart.categoryTitle = QStringLiteral("Firm");
    chart.valueTitle = Text(FigureAxisTitle(figure));
    chart.wholeNumbers = FigureIsWhole(figure);
    const QString figureText = Text(FigureName(figure)).toLower();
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
    std::vector<LeagueRow> byFirm = *rows;
    std::stable_sort(byFirm.begin(), byFirm.end(),
                     [](const LeagueRow& a, const LeagueRow& b) { return a.firm < b.firm; });
    for (const LeagueRow& row : byFirm) {
        ChartSeries series{row.firm, FirmName(row.firm), {}};
        const std::optional<FigureValue> value = FigureOf(row, figure);
        series.points.push_back(value ? std::optional<ChartPoint>(Point(*value, row.firm, round)) : std::nullopt);
        chart.series.push_back(series);
    }
    return chart;
}

ChartData RoundLines(const std::vector<const MarketCommand*>& rounds, ChartFigure figure)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Lines;
    chart.title = Text(FigureName(figure)) + QStringLiteral(" over the rounds");
    chart.categoryTitle = QStringLiteral("Round");
    chart.valueTitle = Text(FigureAxisTitle(figure));
    chart.wholeNumbers = FigureIsWhole(figure);
    chart.emptyText = rounds.empty() ? QStringLiteral("No round played yet.")
                                     : QStringLiteral("No ") + Text(FigureName(figure)).toLower() +
                                           QStringLiteral(" kept for any round.");
    std::map<int, ChartSeries> byFirm;
    const int count = static_cast<int>(rounds.size());
    for (int i = 0; i < count; ++i) {
        const MarketCommand& round = *rounds[static_cast<std::size_t>(i)];
        chart.categories << QString::number(round.round());
        const CommandFigures* figures = round.readableFigures();
        if (!figures)
            continue;
        for (const LeagueRow& row : figures->rows) {
            ChartSeries& series = byFirm[row.firm];
            series.firm = row.firm;
            series.name = FirmName(row.firm);
            series.points.resize(count);
            if (const std::optional<FigureValue> value = FigureOf(row, figure))
                series.points[i] = Point(*value, row.firm, round.round());
        }
    }
    for (auto& [firm, series] : byFirm)
        chart.series.push_back(series);
    return chart;
}

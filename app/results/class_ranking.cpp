#include "app/results/class_ranking.h"

#include <algorithm>

#include "app/charts/chart_figure.h"
#include "app/charts/grouped_number.h"

const std::vector<std::string> RankedColumns{"", "Firm", "Profit/loss", "Total revenue", "Share", "Guests"};

namespace {

const char* const Missing = "\u2013";

std::string Whole(const std::optional<std::int64_t>& value)
{
    return value ? GroupedInteger(*value) : std::string(Missing);
}

} // namespace

std::vector<RankedFirm> RankByProfit(std::vector<LeagueRow> rows)
{
    // The league table's own order and ranks.
    RankLeague(rows);
    std::vector<RankedFirm> ranked;
    for (LeagueRow& row : rows)
        ranked.push_back(RankedFirm{row.rank.value_or(0), std::move(row)});
    return ranked;
}

std::vector<std::string> RankedCells(const RankedFirm& firm)
{
    const std::optional<FigureValue> share = FigureOf(firm.row, ChartFigure::Share);
    // One decimal is what a room reads; the exact share is in the charts'
    // tooltips and the results window's table.
    return {firm.rank > 0 ? std::to_string(firm.rank) + "." : std::string(),
            "Firm " + std::to_string(firm.row.firm),
            Whole(firm.row.profitLoss),
            Whole(firm.row.totalRevenue),
            share ? GroupedNumber(share->value, 1) + "%" : std::string(Missing),
            Whole(firm.row.guests)};
}

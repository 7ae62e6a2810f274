/*
 * Orders league rows by profit and turns them into the texts of a table. RankByProfit sorts and
 * numbers the rows; RankedCells then formats one of them, its cells in the order of the headings
 * in RankedColumns, with a dash where a figure is absent.
 */
#include "app/class_ranking.h"

#include <algorithm>

#include "app/chart_figure.h"
#include "app/grouped_number.h"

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
    std::stable_sort(rows.begin(), rows.end(), [](const LeagueRow& a, const LeagueRow& b) {
        // Rows without a profit go last. Past this test both rows have one or both lack it, and
        // two empty values compare equal, so the dereference below only meets real values.
        if (a.profitLoss.has_value() != b.profitLoss.has_value())
            return a.profitLoss.has_value();
        if (a.profitLoss != b.profitLoss)
            return *a.profitLoss > *b.profitLoss;
        return a.firm < b.firm;
    });
    std::vector<RankedFirm> ranked;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RankedFirm firm{0, rows[i]};
        if (rows[i].profitLoss) {
            // Equal profits share a rank and the next one skips: 500, 300, 300, 100 rank 1, 2, 2,
            // 4. A row without a profit keeps rank 0, which RankedCells shows as an empty cell.
            const bool tied = i > 0 && rows[i - 1].profitLoss == rows[i].profitLoss;
            firm.rank = tied ? ranked.back().rank : static_cast<int>(i) + 1;
        }
        ranked.push_back(std::move(firm));
    }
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

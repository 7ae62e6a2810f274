#include "app/results/class_ranking.h"

#include "app/charts/chart_figure.h"
#include "app/charts/grouped_number.h"

namespace {

// The figures beside each firm, in their order on the projector.
constexpr ChartFigure RankedFigures[] = {ChartFigure::ProfitLoss, ChartFigure::TotalRevenue, ChartFigure::Share,
                                         ChartFigure::Guests};

const char* const Missing = "\u2013";

std::vector<std::string> Titles()
{
    std::vector<std::string> titles{"", "Firm"};
    for (ChartFigure figure : RankedFigures)
        titles.push_back(FigureName(figure));
    return titles;
}

} // namespace

const std::vector<std::string> RankedColumns = Titles();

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
    std::vector<std::string> cells{firm.rank > 0 ? std::to_string(firm.rank) + "." : std::string(),
                                   "Firm " + std::to_string(firm.row.firm)};
    for (ChartFigure figure : RankedFigures) {
        const std::optional<FigureValue> value = FigureOf(firm.row, figure);
        if (!value)
            cells.push_back(Missing);
        // One decimal is what a room reads; the exact share is in the charts'
        // tooltips and the results window's table.
        else if (figure == ChartFigure::Share)
            cells.push_back(GroupedNumber(value->value, 1) + "%");
        else
            cells.push_back(value->text);
    }
    return cells;
}

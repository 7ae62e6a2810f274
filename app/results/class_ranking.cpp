#include "app/results/class_ranking.h"

#include <algorithm>

#include "app/charts/chart_figure.h"
#include "app/charts/grouped_number.h"

namespace {

const char* const Missing = "\u2013";

std::string Whole(const std::optional<std::int64_t>& value)
{
    return value ? GroupedInteger(*value) : std::string(Missing);
}

std::string Amount(const LeagueRow& row, const std::string& key)
{
    const auto found = row.amounts.find(key);
    return found == row.amounts.end() ? std::string(Missing) : GroupedInteger(found->second);
}

// The opening balance's figures on the slide, by their columns in figures.csv.
struct BalanceColumn {
    const char* key;
    const char* title;
};
constexpr BalanceColumn OpeningBalance[] = {
    {"assets buildings", "Buildings"},
    {"assets cash and bank", "Cash and bank"},
    {"assets total", "Total assets"},
    {"liabilities debts", "Debts (liabilities)"},
};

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

Standings StandingsOf(const std::vector<LeagueRow>& rows)
{
    const bool round = std::any_of(rows.begin(), rows.end(), [](const LeagueRow& row) { return row.profitLoss; });
    Standings standings;
    standings.caption = round ? "Firms ranked by profit/loss" : "Opening balance of the firms";
    standings.titles = {"", "Firm"};
    if (round) {
        standings.titles.insert(standings.titles.end(), {"Profit/loss", "Total revenue", "Share", "Guests"});
    } else {
        for (const BalanceColumn& column : OpeningBalance)
            standings.titles.emplace_back(column.title);
    }
    for (const RankedFirm& firm : RankByProfit(rows)) {
        Standings::Line line{
            firm.row.firm,
            {firm.rank > 0 ? std::to_string(firm.rank) + "." : std::string(), "Firm " + std::to_string(firm.row.firm)}};
        if (round) {
            // The share as recorded: the game's own whole percent, "18%".
            const std::optional<FigureValue> share = FigureOf(firm.row, ChartFigure::Share);
            line.cells.insert(line.cells.end(), {Whole(firm.row.profitLoss), Whole(firm.row.totalRevenue),
                                                 share ? share->text : std::string(Missing), Whole(firm.row.guests)});
        } else {
            for (const BalanceColumn& column : OpeningBalance)
                line.cells.push_back(Amount(firm.row, column.key));
        }
        standings.lines.push_back(std::move(line));
    }
    return standings;
}

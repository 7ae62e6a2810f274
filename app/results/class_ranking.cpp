#include "app/results/class_ranking.h"

#include <algorithm>
#include <cctype>

#include "app/charts/chart_figure.h"
#include "app/charts/grouped_number.h"
#include "record/markets/league_columns.h"

namespace {

const char* const Missing = "\u2013";

// A round's figures beside each firm, in their order on the slide.
constexpr ChartFigure RankedFigures[] = {ChartFigure::ProfitLoss, ChartFigure::TotalRevenue, ChartFigure::Share,
                                         ChartFigure::Guests};

// The opening balance's figures on the slide, by their columns in figures.csv.
const char* const OpeningBalance[] = {"assets buildings", "assets cash and bank", "assets total", "liabilities debts"};

// A column's title as the league table has it, begun with a capital as the
// slide's titles are: "Cash and bank".
std::string SlideTitle(const std::string& key)
{
    std::string title = ColumnTitle(key);
    if (!title.empty())
        title.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(title.front())));
    return title;
}

std::string Amount(const LeagueRow& row, const std::string& key)
{
    const std::optional<std::int64_t> amount = row.amount(key);
    return amount ? GroupedInteger(*amount) : std::string(Missing);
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

Standings StandingsOf(const std::vector<LeagueRow>& rows)
{
    const bool round =
        std::any_of(rows.begin(), rows.end(), [](const LeagueRow& row) { return row.amount(ProfitKey).has_value(); });
    Standings standings;
    standings.caption = round ? "Firms ranked by profit/loss" : "Opening balance of the firms";
    standings.titles = {"", "Firm"};
    if (round) {
        for (ChartFigure figure : RankedFigures)
            standings.titles.push_back(FigureName(figure));
    } else {
        for (const char* key : OpeningBalance)
            standings.titles.push_back(SlideTitle(key));
    }
    for (const RankedFirm& firm : RankByProfit(rows)) {
        Standings::Line line{
            firm.row.firm,
            {firm.rank > 0 ? std::to_string(firm.rank) + "." : std::string(), "Firm " + std::to_string(firm.row.firm)}};
        if (round) {
            // The share as recorded: the game's own whole percent, "18%".
            for (ChartFigure figure : RankedFigures) {
                const std::optional<FigureValue> value = FigureOf(firm.row, figure);
                line.cells.push_back(value ? value->text : std::string(Missing));
            }
        } else {
            for (const char* key : OpeningBalance)
                line.cells.push_back(Amount(firm.row, key));
        }
        standings.lines.push_back(std::move(line));
    }
    return standings;
}

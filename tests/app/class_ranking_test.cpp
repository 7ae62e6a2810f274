/*
 * Checks how firms are put in order by profit and how that order becomes a table of text. The
 * first test looks at the order and rank numbers from RankByProfit; the other two go through
 * StandingsOf to the caption, the column titles and the formatted cells. When no row has a profit,
 * the table changes from a ranking to opening balance figures in firm order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/results/class_ranking.h"

namespace {

// Without a profit the row gets no entry under ProfitKey, rather than a 0. The tests need both, as
// a profit of 0 is ranked and a missing one is not.
LeagueRow Row(int firm, std::optional<std::int64_t> profit, std::string share = "")
{
    LeagueRow row;
    row.firm = firm;
    if (profit)
        row.amounts[ProfitKey] = *profit;
    row.share = std::move(share);
    return row;
}

TEST(ClassRankingTest, RanksBestProfitFirstAndTiesShareTheirRank)
{
    // Firms 2 and 6 lead with 300 at rank 1, firms 1 and 3 follow with 100 at rank 3, and firm 5
    // with -50 is at 5 because four firms are ahead. Rank 0 stands for no rank.
    const std::vector<RankedFirm> ranked =
        RankByProfit({Row(1, 100), Row(2, 300), Row(3, 100), Row(4, std::nullopt), Row(5, -50), Row(6, 300)});
    std::vector<std::pair<int, int>> order;
    for (const RankedFirm& firm : ranked)
        order.emplace_back(firm.row.firm, firm.rank);
    // Equal profits share the better rank and the next rank is skipped; a
    // firm without a profit comes last, unranked.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 1}, {6, 1}, {1, 3}, {3, 3}, {5, 5}, {4, 0}}));
}

TEST(ClassRankingTest, ShowsARoundsFirmsWithTheGamesWholePercent)
{
    LeagueRow full = Row(3, -120848, "18");
    full.amounts[TotalRevenueKey] = 1234567;
    full.amounts[GuestsKey] = 1250;
    // A share typed into the record by hand shows as typed; one that is no
    // finite number shows as none.
    const Standings standings =
        StandingsOf({full, Row(10, std::nullopt, "inf"), Row(4, 0, "33.5"), Row(5, std::nullopt, "")});
    EXPECT_EQ(standings.caption, "Firms ranked by profit/loss");
    EXPECT_EQ(standings.titles,
              (std::vector<std::string>{"", "Firm", "Profit/loss", "Total revenue", "Share", "Guests"}));
    std::vector<int> firms;
    std::vector<std::vector<std::string>> cells;
    for (const Standings::Line& line : standings.lines) {
        firms.push_back(line.firm);
        cells.push_back(line.cells);
    }
    // Firm 4's profit of 0 beats firm 3's loss. Firms 5 and 10 have no profit and come by number,
    // though 10 was passed in first.
    EXPECT_EQ(firms, (std::vector<int>{4, 3, 5, 10}));
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{
                         {"1.", "Firm 4", "0", "\u2013", "33.5%", "\u2013"},
                         {"2.", "Firm 3", "-120,848", "1,234,567", "18%", "1,250"},
                         {"", "Firm 5", "\u2013", "\u2013", "\u2013", "\u2013"},
                         {"", "Firm 10", "\u2013", "\u2013", "\u2013", "\u2013"},
                     }));
}

TEST(ClassRankingTest, ShowsTheOpeningBalanceWhereNoFirmHasAProfit)
{
    LeagueRow opening = Row(2, std::nullopt);
    // The new map holds no profit. The debts column must take the 5,000,000 of the liabilities,
    // not the 300,000 among the assets.
    opening.amounts = {{"assets buildings", 5000000}, {"assets cash and bank", 200000}, {"assets debts", 300000},
                       {"assets total", 5500000},     {"liabilities shares", 500000},   {"liabilities debts", 5000000},
                       {"liabilities reserve", 0},    {"liabilities total", 5500000}};
    const Standings standings = StandingsOf({opening, Row(1, std::nullopt)});
    EXPECT_EQ(standings.caption, "Opening balance of the firms");
    EXPECT_EQ(standings.titles, (std::vector<std::string>{"", "Firm", "Buildings", "Cash and bank", "Total assets",
                                                          "Debts (liabilities)"}));
    // Ends the test here if a line is missing, before the lines are indexed below.
    ASSERT_EQ(standings.lines.size(), 2u);
    // By firm, unranked; a figure the record lacks is none.
    EXPECT_EQ(standings.lines[0].cells,
              (std::vector<std::string>{"", "Firm 1", "\u2013", "\u2013", "\u2013", "\u2013"}));
    EXPECT_EQ(standings.lines[1].cells,
              (std::vector<std::string>{"", "Firm 2", "5,000,000", "200,000", "5,500,000", "5,000,000"}));
}

} // namespace

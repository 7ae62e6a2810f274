#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/results/class_ranking.h"

namespace {

LeagueRow Row(int firm, std::optional<std::int64_t> profit, std::string share = "")
{
    LeagueRow row;
    row.firm = firm;
    row.profitLoss = profit;
    row.share = std::move(share);
    return row;
}

TEST(ClassRankingTest, RanksBestProfitFirstAndTiesShareTheirRank)
{
    const std::vector<RankedFirm> ranked =
        RankByProfit({Row(1, 100), Row(2, 300), Row(3, 100), Row(4, std::nullopt), Row(5, -50), Row(6, 300)});
    std::vector<std::pair<int, int>> order;
    for (const RankedFirm& firm : ranked)
        order.emplace_back(firm.row.firm, firm.rank);
    // Equal profits share the better rank and the next rank is skipped; a
    // firm without a profit comes last, unranked.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{2, 1}, {6, 1}, {1, 3}, {3, 3}, {5, 5}, {4, 0}}));
}

TEST(ClassRankingTest, ShowsEachFirmAsTheCellsOfTheTable)
{
    LeagueRow full = Row(3, -120848, "33.333333333333336");
    full.totalRevenue = 1234567;
    full.guests = 1250;
    const std::vector<RankedFirm> ranked = RankByProfit({full, Row(10, std::nullopt, "inf")});
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(RankedColumns, (std::vector<std::string>{"", "Firm", "Profit/loss", "Total revenue", "Share", "Guests"}));
    EXPECT_EQ(RankedCells(ranked[0]),
              (std::vector<std::string>{"1.", "Firm 3", "-120,848", "1,234,567", "33.3%", "1,250"}));
    // The initialization has no figures; a share that is no finite number
    // is none.
    EXPECT_EQ(RankedCells(ranked[1]),
              (std::vector<std::string>{"", "Firm 10", "\u2013", "\u2013", "\u2013", "\u2013"}));
}

} // namespace

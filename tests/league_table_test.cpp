#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/files/posix_file_system.h"
#include "record/league_table.h"
#include "record/market_record.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(LeagueTable, ReadsFiguresAndRanksByProfit)
{
    const std::optional<std::vector<LeagueRow>> rows =
        LeagueRowsFromCsv("firm,share percent,guests,revenue on individual guests,revenue on groups,revenue a la carte,"
                          "total revenue,cost of food,profit/loss,taxes\r\n"
                          "1,2,99,1637,3280,611,5528,1,-188796,0\r\n"
                          "2,55,2722,38264,36144,4908,79316,1,145411,43623\r\n"
                          "3,42.5,2079,30129,80398,7146,117673,1,-103638,0\r\n");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ(LeagueCells(rows->at(2)),
              (std::vector<std::string>{"3", "2079", "42.5", "30129", "80398", "7146", "117673", "-103638", "0"}));
    EXPECT_EQ(LeagueTableText(*rows),
              "firm  guests  share %  individuals  groups  a la carte  total revenue  profit/loss  taxes\n"
              "   2    2722       55        38264   36144        4908          79316       145411  43623\n"
              "   3    2079     42.5        30129   80398        7146         117673      -103638      0\n"
              "   1      99        2         1637    3280         611           5528      -188796      0\n");
}

TEST(LeagueTable, AnInitializationHasOnlyFirms)
{
    const std::optional<std::vector<LeagueRow>> rows =
        LeagueRowsFromCsv("firm,assets buildings\r\n1,5000000\r\n2,5000000\r\n");
    ASSERT_TRUE(rows);
    EXPECT_EQ(LeagueTableText(*rows), "firm  guests  share %  individuals  groups  a la carte  total revenue  "
                                      "profit/loss  taxes\n   1\n   2\n");
    ScratchDirectory scratch;
    PosixFileSystem posix;
    EXPECT_EQ(ReadLeagueTable(MarketRecord(posix, scratch.path()), scratch.file("none")), std::nullopt);
}

TEST(LeagueTable, AShareThatIsNoNumberIsLeftOut)
{
    // A hand-edited figures.csv: a quoted share holding a line end must not
    // split the table's line.
    const std::optional<std::vector<LeagueRow>> rows =
        LeagueRowsFromCsv("firm,share percent,profit/loss\r\n1,\"12\r\n3\",5\r\n2,1e2,7\r\n");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(0).share, "");
    EXPECT_EQ(rows->at(1).share, "1e2");
    const std::string table = LeagueTableText(*rows);
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3);
}

} // namespace

// A market's results as the record gives them: the commands numbered once as
// --round counts them, their captions, titles and headings, where each one
// stopped, and their figures read once, those that cannot be read kept as
// such for whoever asks for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "record/store/record_failure.h"
#include "tests/support/hand_made_market.h"
#include "tests/support/time_zone.h"

namespace {

namespace fs = std::filesystem;

class MarketResultsTest : public ::testing::Test {
protected:
    HandMadeMarket bay;
    const std::string& market = bay.folder;
};

TEST_F(MarketResultsTest, NumbersTheCommandsOnceAndSaysWhereEachStopped)
{
    bay.command("01-initialize",
                "command initialize\nmarket bay\nstatus complete\nfile 1 parameters complete 9\n"
                "file 1 firmfile complete 5\nfile 1 resultfile1 complete 9\nfile 2 resultfile2 complete 9\n");
    bay.command("02-round", "command round\nmarket bay\nstatus complete\nfile 1 resultfile1 complete 9\n");
    // A program stopped before it could describe the command.
    bay.command("03-round", "");
    bay.command("04-round", "command round\nmarket bay\nstatus incomplete\nerror I/O error 28.\n"
                            "file 1 resultfile1 complete 9\nfile 2 resultfile2 incomplete 3\n");
    // A folder that is no command of the program's.
    bay.command("05-other", "command round\n");
    bay.command("06-round", "command round\nmarket bay\nstatus running\nfile 2 resultfile2 complete 9\n"
                            "file 1 resultfile1 complete 9\nfile 3 firmfile complete 5\n");
    struct Expected {
        const char* folder;
        int round;
        const char* caption;
        const char* title;
        int lastFirmWritten;
    };
    const Expected expected[] = {
        {"01-initialize", 0, "Initialize", "Market bay, initialization", 2},
        {"02-round", 1, "Round 1", "Market bay, round 1", 1},
        {"03-round", 2, "Round 2 (interrupted)", "Market bay, round 2 (interrupted)", 0},
        {"04-round", 3, "Round 3 (not complete)", "Market bay, round 3 (not complete)", 1},
        {"06-round", 4, "Round 4 (interrupted)", "Market bay, round 4 (interrupted)", 2},
    };
    const MarketResults read = bay.results();
    ASSERT_EQ(read.commands().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const MarketCommand& command = read.commands()[i];
        SCOPED_TRACE(e.folder);
        EXPECT_EQ(command.folder(), market + "/" + e.folder);
        EXPECT_EQ(command.round(), e.round);
        EXPECT_EQ(command.caption(), e.caption);
        EXPECT_EQ(read.title(command), e.title);
        EXPECT_EQ(command.lastFirmWritten(), e.lastFirmWritten);
        EXPECT_EQ(read.commandIn(command.folder()), &command);
        EXPECT_EQ(read.command(e.round), &command);
    }
    EXPECT_EQ(read.command(5), nullptr);
    EXPECT_EQ(read.lastRound(), &read.commands().back());
    EXPECT_EQ(read.roundCount(), 4);
    EXPECT_EQ(read.roundsThrough(std::nullopt).size(), 4u);
    // Through a round: the initialization and the rounds up to it.
    EXPECT_EQ(read.through(2).size(), 3u);
    EXPECT_EQ(read.through(0).size(), 1u);
    EXPECT_EQ(read.through(std::nullopt).size(), 5u);
    // Its rounds through a round: what a chart of the rounds shows there.
    EXPECT_EQ(read.roundsThrough(2), (std::vector<const MarketCommand*>{&read.commands()[1], &read.commands()[2]}));
    EXPECT_TRUE(read.roundsThrough(0).empty());
    EXPECT_EQ(read.heading(read.commands()[2]), "Round 2 (interrupted)");
}

TEST_F(MarketResultsTest, TheHeadingNamesTheMarketTheRoundAndTheLocalTime)
{
    const TimeZone zone("EAT-3");
    struct Case {
        const char* what;
        const char* folder;
        std::string description;
        std::string heading;
    };
    const Case cases[] = {
        {"the initialization", "01-initialize",
         "command initialize\nmarket bay\ntime 2026-12-16T07:10:05Z\nstatus complete\n",
         "Market bay, initialization, 16 Dec 2026 10:10"},
        {"a round", "02-round", "command round\nmarket bay\ntime 2026-12-16T07:30:00Z\nstatus complete\n",
         "Market bay, round 1, 16 Dec 2026 10:30"},
        {"a round a stopped program left", "03-round",
         "command round\nmarket bay\ntime 2026-12-16T21:00:00Z\nstatus running\n",
         "Market bay, round 2, 17 Dec 2026 00:00 (interrupted)"},
        {"a round that failed", "04-round",
         "command round\nmarket \ntime 2026-12-16T22:00:00Z\nstatus incomplete\nerror I/O error 28.\n",
         "Market (no name), round 3, 17 Dec 2026 01:00 (not complete: I/O error 28.)"},
        {"a time not in the record's form", "05-round", "command round\nmarket bay\ntime noon\nstatus complete\n",
         "Market bay, round 4, noon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bay.command(c.folder, c.description);
        const MarketResults read = bay.results();
        EXPECT_EQ(read.heading(*read.commandIn(market + "/" + c.folder)), c.heading);
    }
}

TEST_F(MarketResultsTest, ReadsTheFiguresOnceAndKeepsThoseThatCannotBeRead)
{
    const std::string described = "command round\nmarket bay\nstatus complete\n";
    bay.command("01-initialize", "command initialize\nmarket bay\nstatus complete\n",
                "firm,assets total\r\n2,5500000\r\n1,5500000\r\n");
    bay.command("02-round", described, "firm,profit/loss\r\n1,5\r\n2,7\r\n");
    bay.command("03-round", described);
    bay.command("04-round", described, "firm,profit/loss\r\n1,\"open");
    // A folder where figures.csv should be: no file of the record's.
    bay.command("05-round", described);
    fs::create_directory(market + "/05-round/figures.csv");

    const MarketResults read = bay.results();
    ASSERT_EQ(read.commands().size(), 5u);
    const CommandFigures* round = read.command(1)->figures();
    ASSERT_NE(round, nullptr);
    // The charts take the file's order, the tables the ranking.
    EXPECT_EQ(round->records.size(), 3u);
    EXPECT_EQ(round->rows.front().firm, 1);
    EXPECT_EQ(round->table.rows.front().firm, 2);
    EXPECT_EQ(round->table.rows.front().rank, 1);
    EXPECT_EQ(read.command(0)->figures()->table.rows.front().firm, 1);
    // None kept, and none that is CSV.
    EXPECT_EQ(read.command(2)->figures(), nullptr);
    EXPECT_EQ(read.command(3)->figures(), nullptr);
    // The market reads; the command's figures say why not when asked.
    EXPECT_EQ(read.command(4)->readableFigures(), nullptr);
    try {
        read.command(4)->figures();
        ADD_FAILURE() << "no failure";
    } catch (const RecordFailure& failure) {
        EXPECT_EQ(failure.message(), "Not a regular file");
        EXPECT_EQ(failure.path(), market + "/05-round/figures.csv");
    }
}

} // namespace

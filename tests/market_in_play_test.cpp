// Which market the class plays: the one whose stick is in, where the record
// can tell it from the others, else the one played last; where markets share
// a name and nothing tells them apart, all of them, never a guess.
#include "record/markets/market_in_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/drives/disk_holding.h"
#include "game/files/command_failure.h"
#include "record/disks/record_market_book.h"
#include "record/store/local_time.h"
#include "tests/support/recorded_market.h"
#include "tests/support/time_zone.h"

namespace {

namespace fs = std::filesystem;

class MarketInPlayTest : public ::testing::Test {
protected:
    // What the one disk of the market holds now: the last firm's firm file
    // and that firm's result file.
    DiskHolding disk() { return ReadDiskHolding(market.posix, market.disk).value(); }

    std::vector<std::string> names(const std::vector<MarketEntry>& markets) const
    {
        std::vector<std::string> folders;
        for (const MarketEntry& entry : markets)
            folders.push_back(entry.folder);
        return folders;
    }

    std::string inPlay(const std::vector<DiskHolding>& disks)
    {
        const MarketInPlay found = FindMarketInPlay(market.record(), disks);
        if (found.market)
            return found.market->folder;
        std::string shared = "shared:";
        for (const std::string& folder : names(found.sameName))
            shared += " " + folder;
        return shared;
    }

    std::vector<std::string> folders() { return names(market.record().markets()); }

    TimeZone zone{"UTC"};
    RecordedMarket market;
};

TEST_F(MarketInPlayTest, NoneWhereTheRecordHoldsNone)
{
    const MarketInPlay found = FindMarketInPlay(market.record(), {});
    EXPECT_FALSE(found.market);
    EXPECT_TRUE(found.sameName.empty());
}

TEST_F(MarketInPlayTest, TheMarketPlayedLastUnlessTheStickNamesAnother)
{
    ASSERT_EQ(market.initialize("bay", 2), "");
    const DiskHolding bay = disk();
    ASSERT_EQ(market.initialize("sea", 2), "");
    const DiskHolding sea = disk();
    const std::vector<std::string> markets = folders();
    ASSERT_EQ(markets.size(), 2u);
    EXPECT_EQ(inPlay({}), markets[1]);
    // A round of bay makes it the market played last.
    fs::remove_all(market.disk);
    fs::create_directory(market.disk);
    WriteFileBytes(market.disk + "/parameters", "bay\r\n2\r\n");
    ASSERT_EQ(market.playRound(), "");
    EXPECT_EQ(inPlay({}), markets[0]);
    // The stick in drive a: names the market, whichever was played last.
    EXPECT_EQ(inPlay({sea}), markets[1]);
    EXPECT_EQ(inPlay({bay}), markets[0]);
    // A stick of a market the record does not hold says nothing.
    EXPECT_EQ(inPlay({DiskHolding{"x", FirmFileNames{"north", 2, 1}, std::nullopt}}), markets[0]);
    // A note that names no market is passed over for the newest.
    WriteFileBytes(market.root + "/in-play.txt", "../elsewhere\n");
    EXPECT_EQ(inPlay({}), markets[1]);
}

TEST_F(MarketInPlayTest, MarketsOfOneNameAreToldApartByTheirSticksOrNotAtAll)
{
    // Class A plays a round; class B, of the same name and size, is only
    // initialized.
    ASSERT_EQ(market.initialize("market", 2), "");
    ASSERT_EQ(market.playRound(), "");
    const DiskHolding classA = disk();
    ASSERT_EQ(market.initialize("market", 2), "");
    const DiskHolding classB = disk();
    const std::vector<std::string> markets = folders();
    ASSERT_EQ(markets.size(), 2u);
    const std::string both = "shared: " + markets[0] + " " + markets[1];

    // No stick: the last command was B's, but nothing guesses.
    EXPECT_EQ(inPlay({}), both);
    // Each stick's result file is its own market's latest.
    EXPECT_EQ(inPlay({classA}), markets[0]);
    EXPECT_EQ(inPlay({classB}), markets[1]);
    // A stick without its result file, or with one of neither, tells nothing.
    DiskHolding bare = classA;
    bare.resultFile.reset();
    EXPECT_EQ(inPlay({bare}), both);
    DiskHolding edited = classA;
    edited.resultFile = "edited";
    EXPECT_EQ(inPlay({edited}), both);
    // Another number of firms is another market.
    EXPECT_EQ(inPlay({DiskHolding{"x", FirmFileNames{"market", 3, 1}, std::nullopt}}), both);

    // Two markets both at their initialization have the same files.
    ASSERT_EQ(market.initialize("market", 2), "");
    EXPECT_EQ(inPlay({disk()}), "shared: " + folders()[1] + " " + folders()[2]);
}

// Two markets named "market", both at their initialization, so that nothing
// tells them apart: the results window opens at the one the operator picks,
// and a round is kept in the one the operator picks, or not played at all.
TEST_F(MarketInPlayTest, WhereMarketsShareANameTheOperatorPicksOne)
{
    struct Case {
        const char* name;
        std::optional<std::size_t> choice;
        int chosen; // the market's index; -1: none
    };
    const Case cases[] = {
        {"the first", 0, 0},
        {"the second", 1, 1},
        {"none", std::nullopt, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(market.root);
        ASSERT_EQ(market.initialize("market", 2), "");
        ASSERT_EQ(market.initialize("market", 2), "");
        const std::vector<std::string> markets = folders();
        ASSERT_EQ(markets.size(), 2u);
        const MarketRecord record = market.record();
        const std::vector<MarketEntry> entries = record.markets();
        const OperatorEvent question = ChooseMarket(
            SharedNameQuestion(entries), {MarketChoiceText(record, entries[0]), MarketChoiceText(record, entries[1])});

        ScriptedOperator op;
        op.marketChoices = {c.choice};
        const std::optional<std::string> shown = MarketToShow(record, {}, op);
        EXPECT_EQ(op.events, std::vector<OperatorEvent>{question});
        if (c.chosen < 0) {
            EXPECT_EQ(shown, std::nullopt);
        } else {
            EXPECT_EQ(shown, fs::path(markets[c.chosen]).filename().string());
        }

        // The round asks the same once it has read the parameters file.
        RecordMarketBook book(record, &market.recorder, std::nullopt);
        market.state.marketBook = &book;
        market.op.events.clear();
        market.op.marketChoices = {c.choice};
        const std::string outcome = market.playRound();
        market.state.marketBook = nullptr;
        EXPECT_EQ(outcome, c.chosen < 0 ? "the command failed: " + SharedNameText(record, entries) : "");
        ASSERT_GE(market.op.events.size(), 2u);
        EXPECT_EQ(market.op.events[1], question);
        for (int one = 0; one < 2; ++one)
            EXPECT_EQ(record.commands(markets[one]).size(), one == c.chosen ? 2u : 1u) << one;
    }
}

TEST_F(MarketInPlayTest, TheTextsNameEachMarketByItsStartAndItsRounds)
{
    ASSERT_EQ(market.initialize("market", 2), "");
    ASSERT_EQ(market.playRound(), "");
    ASSERT_EQ(market.playRound(), "");
    ASSERT_EQ(market.initialize("market", 2), "");
    const MarketRecord record = market.record();
    const std::vector<MarketEntry> markets = record.markets();
    ASSERT_EQ(markets.size(), 2u);
    const std::string firstStart = *LocalRecordTime(markets[0].initialized);
    const std::string secondStart = *LocalRecordTime(markets[1].initialized);

    EXPECT_EQ(MarketChoiceText(record, markets[0]), "market, started " + firstStart + ", 2 rounds played");
    EXPECT_EQ(MarketChoiceText(record, markets[1]), "market, started " + secondStart + ", no round played");
    EXPECT_EQ(SharedNameQuestion(markets), "The record holds 2 markets named 'market'. Which one is it?");
    EXPECT_EQ(SharedNameText(record, markets),
              "The record holds 2 markets named 'market': " + fs::path(markets[0].folder).filename().string() +
                  " (started " + firstStart + ", 2 rounds played) and " +
                  fs::path(markets[1].folder).filename().string() + " (started " + secondStart +
                  ", no round played). Pick one with --market and its folder's name");
}

} // namespace

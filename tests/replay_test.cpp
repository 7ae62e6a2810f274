/*
 * Plays a round of a market, replays it from its record into an empty folder and compares the
 * result files byte for byte. The market is recorded afresh for each test, so a test may damage
 * the record (its seeds, command description or balance copy) before it calls the replay. A replay
 * that runs hands back its verdict in the outcome, with one comparison line per firm; one that is
 * refused throws CommandFailure instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "game/files/command_failure.h"
#include "game/files/posix_file_system.h"
#include "record/disks/replay.h"
#include "record/store/market_record.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

class ReplayTest : public ::testing::Test {
protected:
    // A failed ASSERT in here keeps the test body from running, so the tests can rely on round.
    // Initializing is command 1 and the round command 2, hence folder 2.
    void SetUp() override
    {
        ASSERT_EQ(market.initialize("north", MaxFirms), "");
        ASSERT_EQ(market.playRound(), "");
        round = market.commandFolder(2);
        ASSERT_FALSE(round.empty());
    }

    // Must stay declared before replayDisk, whose initializer makes a folder in this market's
    // scratch directory: members are built in the order of their declaration.
    RecordedMarket market;
    PosixFileSystem posix;
    std::string round;
    std::string replayDisk = market.scratch.makeDirectory("replay");
};

TEST_F(ReplayTest, WritesTheSameResultFilesForATenFirmRound)
{
    // The instructor's balance file has moved on since: the replay must read
    // the recorded one, and leave this one alone.
    WriteFileBytes(market.scratch.file("balancefile"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");

    const ReplayOutcome outcome = ReplayRound(round, replayDisk, posix);

    EXPECT_EQ(outcome.failure, std::nullopt);
    EXPECT_TRUE(outcome.same);
    // Fatal, because the loop indexes one line per firm, firm 1's at 0.
    ASSERT_EQ(outcome.comparisons.size(), static_cast<std::size_t>(MaxFirms));
    for (int firm = 1; firm <= MaxFirms; ++firm) {
        SCOPED_TRACE(firm);
        const std::string name = "resultfile" + std::to_string(firm);
        EXPECT_EQ(outcome.comparisons[static_cast<std::size_t>(firm - 1)], name + ": the same bytes as the record");
        // market.disk still holds what the round itself wrote, so the replay is held against both
        // that and the record's copy.
        EXPECT_EQ(ReadFileBytes(replayDisk + "/" + name), ReadFileBytes(market.disk + "/" + name));
        EXPECT_EQ(market.record().fileBytes(round, firm, name), ReadFileBytes(replayDisk + "/" + name));
    }
    EXPECT_EQ(ReadFileBytes(market.scratch.file("balancefile")), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    // Only result files reach the replay's disk.
    EXPECT_FALSE(PathExists(replayDisk + "/parameters"));
}

TEST_F(ReplayTest, OtherSeedsGiveOtherFilesAndTooFewSeedsFail)
{
    // Kept before the file is overwritten: the second half cuts it back to its first line, a
    // single seed. The eleven made-up seeds are enough for the round to finish, with other
    // results.
    std::string seeds = ReadFileBytes(round + "/seeds.txt");
    WriteFileBytes(round + "/seeds.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n");
    const ReplayOutcome other = ReplayRound(round, replayDisk, posix);
    EXPECT_EQ(other.failure, std::nullopt);
    EXPECT_FALSE(other.same);
    EXPECT_EQ(other.comparisons.front(), "resultfile1: differs from the record");

    // The folder holds the first replay's other files now: forced.
    WriteFileBytes(round + "/seeds.txt", seeds.substr(0, seeds.find('\n') + 1));
    // Running out of seeds is reported in the outcome, not thrown.
    const ReplayOutcome tooFew = ReplayRound(round, replayDisk, posix, true);
    EXPECT_EQ(tooFew.failure, "The record holds fewer seeds than the round draws");
    EXPECT_FALSE(tooFew.same);
}

TEST_F(ReplayTest, ACopyCutShortIsNoProof)
{
    std::string description = ReadFileBytes(round + "/command.txt");
    const std::string whole = "file 3 resultfile3 complete";
    // If the description lacked this line, find would give npos and replace would throw, so the
    // test cannot pass on an unchanged record.
    description.replace(description.find(whole), whole.size(), "file 3 resultfile3 incomplete");
    WriteFileBytes(round + "/command.txt", description);

    const ReplayOutcome outcome = ReplayRound(round, replayDisk, posix);

    EXPECT_FALSE(outcome.same);
    EXPECT_EQ(outcome.comparisons.at(1), "resultfile2: the same bytes as the record");
    EXPECT_EQ(outcome.comparisons.at(2), "resultfile3: the record holds only part of it");
}

// A result file in the folder changed after the round ended, with other bytes
// than the record's, is a later round's or a student's: the replay writes
// nothing unless forced. An older file, or one of the record's own bytes (an
// earlier replay's), is no loss.
TEST_F(ReplayTest, RefusesAFolderWithNewerResultsUnlessForced)
{
    namespace fs = std::filesystem;
    const std::string file = replayDisk + "/resultfile2";
    const std::string kept = market.record().fileBytes(round, 2, "resultfile2").value();
    // The time command.txt was last written stands for the end of the round; the cases count from
    // it.
    const fs::file_time_type ended = fs::last_write_time(round + "/command.txt");
    struct Case {
        const char* what;
        std::string bytes;
        fs::file_time_type changed;
        bool force;
        bool refused;
    };
    // The refusal needs three things at once: a clearly later time, other bytes and no force. One
    // second later is let through, since FAT keeps write times in steps of two seconds.
    const Case cases[] = {
        {"newer, other results", "a student's", ended + std::chrono::hours(1), false, true},
        {"newer, forced", "a student's", ended + std::chrono::hours(1), true, false},
        {"newer, the record's own results", kept, ended + std::chrono::hours(1), false, false},
        {"a second later, as a FAT disk keeps the round's own", "old", ended + std::chrono::seconds(1), false, false},
        {"older, other results", "old", ended - std::chrono::hours(1), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(file, c.bytes);
        // Set after the write, which would otherwise leave the current time on the file.
        fs::last_write_time(file, c.changed);
        try {
            const ReplayOutcome outcome = ReplayRound(round, replayDisk, posix, c.force);
            EXPECT_FALSE(c.refused);
            EXPECT_TRUE(outcome.same);
            EXPECT_EQ(ReadFileBytes(file), kept);
        } catch (const CommandFailure& failure) {
            // Both branches check refused, so a case that ends the wrong way fails whichever way
            // it went.
            EXPECT_TRUE(c.refused);
            EXPECT_TRUE(failure.message().starts_with(file + " was changed after the round replayed ("))
                << failure.message();
            EXPECT_TRUE(failure.message().ends_with(") and holds other results: nothing was written; --force writes "
                                                    "over it"))
                << failure.message();
            EXPECT_EQ(ReadFileBytes(file), c.bytes);
            // Firm 1's file has no clash of its own; its absence shows that the refusal came
            // before the first write.
            EXPECT_FALSE(PathExists(replayDisk + "/resultfile1"));
        }
        // Empties the folder so that one case's result files are not there for the next.
        fs::remove_all(replayDisk);
        fs::create_directory(replayDisk);
    }
}

TEST_F(ReplayTest, RefusesWhatIsNoRecordedRound)
{
    struct Case {
        std::string folder;
        std::string text;
    };
    // Matters to the third case alone: with the copy in place that round would replay and reach
    // ADD_FAILURE.
    std::filesystem::remove(round + "/read/balancefile");
    const Case cases[] = {
        {market.commandFolder(1), market.commandFolder(1) + " is not a recorded round"},
        {market.scratch.file("nowhere"), market.scratch.file("nowhere") + " is not a recorded round"},
        {round, "The record in " + round + " holds no copy of the balancefile the round read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        try {
            ReplayRound(c.folder, replayDisk, posix);
            ADD_FAILURE() << "no failure";
        } catch (const CommandFailure& failure) {
            EXPECT_EQ(failure.message(), c.text);
        }
    }
}

} // namespace

// A round that stopped part-way finished from the record: the files it still
// owed are the whole round's bytes, the record's command is then the whole
// round's too, and a round that cannot be finished says why and touches
// nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/command_failure.h"
#include "record/disks/round_finish.h"
#include "record/store/market_record.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/stopped_round.h"

namespace {

namespace fs = std::filesystem;

// Checks how a round that stopped part-way is finished from its record, on a three-firm market
// with two rounds played. The fixture keeps each firm's result file from both rounds and a copy of
// the record with round 2 whole, and stopAfter builds a stopped round out of these.
// PlanRoundFinish makes a plan from the record's newest market, and FinishRound carries it out on
// the disks and the record. The outcome is compared byte for byte with the round that ran to its
// end, or the failure's text with the one expected.
constexpr int Firms = 3;

// A test begins with a round that ended. One that needs a stopped round calls stopAfter, and may
// do so again for each case, because pristine is not changed after SetUp.
class RoundFinishTest : public ::testing::Test {
protected:
    // Command 1 is the initialization and commands 2 and 3 are the rounds, so commandFolder(3) is
    // round 2. The files in before are read between the rounds, because round 2 overwrites them on
    // the disk.
    void SetUp() override
    {
        ASSERT_EQ(market.initialize("bay", Firms), "");
        ASSERT_EQ(market.playRound(), "");
        for (int firm = 1; firm <= Firms; ++firm)
            before[firm] = ReadFileBytes(resultFile(firm));
        ASSERT_EQ(market.playRound(), "");
        round = market.commandFolder(3);
        for (int firm = 1; firm <= Firms; ++firm)
            whole[firm] = ReadFileBytes(resultFile(firm));
        wholeDescription = ReadFileBytes(round + "/command.txt");
        wholeFigures = ReadFileBytes(round + "/figures.csv");
        fs::copy(market.root, pristine, fs::copy_options::recursive);
        market.op.events.clear();
    }

    std::string resultFile(int firm) const { return market.disk + "/resultfile" + std::to_string(firm); }

    // The record and the disk as a program stopped after firm after's result
    // file left them: the round's command still running and listing only the
    // copies made, without figures, and the later firms' old files on the disk.
    void stopAfter(int after)
    {
        // fs::copy without an overwrite option fails on a file that exists, so the old tree has to
        // go first.
        fs::remove_all(market.root);
        fs::copy(pristine, market.root, fs::copy_options::recursive);
        StopRecordAfterFirm(round, after);
        // For after 1, firm 1 gets round 2's file and firms 2 and 3 get round 1's.
        for (int firm = 1; firm <= Firms; ++firm)
            WriteFileBytes(resultFile(firm), firm > after ? before[firm] : whole[firm]);
        market.op.events.clear();
    }

    // Takes the market initialized last: once a test has initialized 'solo' after 'bay', the plan
    // is for 'solo'.
    RoundFinish plan() { return PlanRoundFinish(market.record(), market.record().markets().back()); }

    // Plans and finishes; the error text where either fails.
    std::string attempt(RoundFinishOutcome& outcome)
    {
        try {
            const RoundFinish finish = plan();
            outcome = FinishRound(market.state, market.op, market.record(), finish);
        } catch (const CommandFailure& failure) {
            // The same state serves a later attempt in the same test, so a failed one must not
            // leave its files open in it.
            market.state.abandonOpenFiles();
            return failure.message();
        }
        return std::string();
    }

    RecordedMarket market;
    std::string round;
    // Initialized from market, so it must stay declared after it: members are constructed in the
    // order of their declaration.
    std::string pristine = market.scratch.file("pristine");
    std::string before[Firms + 1];
    std::string whole[Firms + 1];
    std::string wholeDescription;
    std::string wholeFigures;
};

// Each stopping point, from no result file to all three, must lead to the same end. With after 3
// no firm is owed a file and no notice comes, yet the command still has to be completed and its
// figures written.
TEST_F(RoundFinishTest, WritesWhatTheRoundOwedAndMakesItsRecordTheWholeRounds)
{
    struct Case {
        int after;
        std::vector<OperatorEvent> events;
        std::string summary;
    };
    const std::string title = "Round 2 of market 'bay' is finished: ";
    const Case cases[] = {
        {0,
         {Notice("Computing and writing students resultfile 1 now"),
          Notice("Computing and writing students resultfile 2 now"),
          Notice("Computing and writing students resultfile 3 now")},
         title + "resultfile1, resultfile2, resultfile3 written."},
        {1,
         {Notice("Computing and writing students resultfile 2 now"),
          Notice("Computing and writing students resultfile 3 now")},
         title + "resultfile2, resultfile3 written; resultfile1 was written before."},
        {2,
         {Notice("Computing and writing students resultfile 3 now")},
         title + "resultfile3 written; resultfile1, resultfile2 were written before."},
        {3, {}, title + "resultfile1, resultfile2, resultfile3 were written before."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        stopAfter(c.after);
        // What the disk and the working directory hold now is not what the
        // round read, and a decisions file that is a FIFO would stop any
        // attempt to open it.
        WriteFileBytes(market.disk + "/parameters", "elsewhere\r\n2\r\n");
        WriteFileBytes(market.scratch.file("balancefile"), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
        fs::remove(market.disk + "/decisions");
        ASSERT_EQ(::mkfifo((market.disk + "/decisions").c_str(), 0644), 0);

        RoundFinishOutcome outcome;
        ASSERT_EQ(attempt(outcome), "");

        EXPECT_EQ(market.op.events, c.events);
        EXPECT_EQ(outcome.summary, c.summary);
        EXPECT_EQ(outcome.recordProblem, std::nullopt);
        for (int firm = 1; firm <= Firms; ++firm) {
            SCOPED_TRACE(firm);
            EXPECT_EQ(ReadFileBytes(resultFile(firm)), whole[firm]);
            EXPECT_EQ(market.record().fileBytes(round, firm, "resultfile" + std::to_string(firm)), whole[firm]);
        }
        // Byte equality means that the finished command shows no trace of the stop, in its status,
        // its file list or anything else.
        EXPECT_EQ(ReadFileBytes(round + "/command.txt"), wholeDescription);
        EXPECT_EQ(ReadFileBytes(round + "/figures.csv"), wholeFigures);
        // The initialization and the two rounds: a finish completes command 3 and adds no command
        // of its own.
        EXPECT_EQ(market.record().commands(market.marketFolder()).size(), 3u);
        EXPECT_EQ(ReadFileBytes(market.scratch.file("balancefile")), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
        fs::remove(market.disk + "/decisions");
    }
}

// The disk's files, the command's description and the operator's events must stay as they were, so
// a refusal has to come before the first notice and the first write.
TEST_F(RoundFinishTest, SaysWhyItCannotFinishAndTouchesNothing)
{
    // Shared by five cases: a round without its description, its balance file or a full set of
    // seeds counts as stopped before its draws. Three firms and the demand need four seeds, and
    // cutting seeds.txt after its first line leaves one.
    const std::string early =
        "Round 2 of market 'bay' stopped before all its decisions were drawn: there is nothing to finish; play the "
        "round again";
    auto edit = [](const std::string& path, const std::function<void(std::string&)>& change) {
        std::string bytes = ReadFileBytes(path);
        change(bytes);
        WriteFileBytes(path, bytes);
    };
    struct Case {
        const char* what;
        int after; // -1: the whole round, as it ended
        std::function<void()> spoil;
        std::string text;
    };
    // The lock another program finishing the round holds, where a case takes it.
    int held = -1;
    const Case cases[] = {
        {"a round that ended", -1, [] {}, "Round 2 of market 'bay' is complete: there is nothing to finish"},
        {"another program finishing it", 1,
         [&] {
             // flock ties a lock to the open file description, so a separate open in this same
             // process conflicts as another program's would.
             held = ::open(round.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_EQ(::flock(held, LOCK_EX), 0);
         },
         "Round 2 of market 'bay' is in progress in a hotelsim now: it can be finished once it has stopped"},
        {"a round that ended with a failure before its decisions", -1,
         [&] {
             edit(round + "/command.txt", [](std::string& text) {
                 // Replaces the 15 characters of "status complete" by a failed status and an error
                 // line. With seeds.txt removed as well, the round counts as one that failed
                 // before its draws.
                 text.replace(text.find("status complete"), 15, "status incomplete\nerror File not found.");
             });
             fs::remove(round + "/seeds.txt");
         },
         early},
        {"fewer seeds than firms and the demand", 1,
         [&] { edit(round + "/seeds.txt", [](std::string& text) { text.erase(text.find('\n') + 1); }); }, early},
        {"no seeds", 1, [&] { fs::remove(round + "/seeds.txt"); }, early},
        {"no balance file read", 1, [&] { fs::remove(round + "/read/balancefile"); }, early},
        {"no description", 1, [&] { fs::remove(round + "/command.txt"); }, early},
        {"no parameters kept", 1, [&] { fs::remove(round + "/read/parameters"); },
         "Round 2 of market 'bay' cannot be finished: the record holds no copy of the parameters file it read"},
        {"a copy kept whole that the seeds do not give", 1,
         [&] {
             // The new word has as many letters as the old, so the file keeps its listed size and
             // only a comparison with the recomputed bytes can tell. The case that cuts a copy to
             // 100 bytes gets another text.
             edit(round + "/firm1/resultfile1",
                  [](std::string& text) { text.replace(text.find("wages"), 5, "WAGES"); });
         },
         "The record's copy of resultfile1 differs from what round 2 of market 'bay' gives again from its seeds: "
         "nothing was written"},
        {"other seeds", 2, [&] { WriteFileBytes(round + "/seeds.txt", "1\n2\n3\n4\n"); },
         "The record's copy of resultfile1 differs from what round 2 of market 'bay' gives again from its seeds: "
         "nothing was written"},
        {"a copy cut short", 1, [&] { fs::resize_file(round + "/firm1/resultfile1", 100); },
         "The record has lost its copy of resultfile1"},
        {"a parameters file that names too many firms", 1,
         [&] { WriteFileBytes(round + "/read/parameters", "bay\r\n11\r\n"); },
         "Round 2 of market 'bay' cannot be computed again from the record: 11 firms are too many: a market has at "
         "most 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.after >= 0) {
            stopAfter(c.after);
        } else {
            fs::remove_all(market.root);
            fs::copy(pristine, market.root, fs::copy_options::recursive);
        }
        c.spoil();
        // An absent description reads as empty here and again below, so the case that removes it
        // also fails if the attempt writes a new one.
        const std::string description = PathExists(round + "/command.txt") ? ReadFileBytes(round + "/command.txt") : "";
        // Read now rather than taken from before or whole, as a case with after -1 does not write
        // the result files itself.
        std::string disk[Firms + 1];
        for (int firm = 1; firm <= Firms; ++firm)
            disk[firm] = ReadFileBytes(resultFile(firm));

        RoundFinishOutcome outcome;
        EXPECT_EQ(attempt(outcome), c.text);
        // The lock has to last through the attempt. Closing the descriptor releases it, and held
        // returns to -1 so that the next case does not close it again.
        if (held >= 0)
            ::close(std::exchange(held, -1));

        EXPECT_TRUE(market.op.events.empty());
        for (int firm = 1; firm <= Firms; ++firm)
            EXPECT_EQ(ReadFileBytes(resultFile(firm)), disk[firm]) << firm;
        EXPECT_EQ(PathExists(round + "/command.txt") ? ReadFileBytes(round + "/command.txt") : "", description);
    }
}

TEST_F(RoundFinishTest, AMarketWithoutARoundHasNothingToFinish)
{
    // 'solo' comes after 'bay' in the record, so the plan takes it although 'bay' has rounds.
    ASSERT_EQ(market.initialize("solo", 2), "");
    market.op.events.clear();
    RoundFinishOutcome outcome;
    EXPECT_EQ(attempt(outcome), "The last command of market 'solo' is its initialization: there is no round to finish");
    EXPECT_TRUE(market.op.events.empty());
}

TEST_F(RoundFinishTest, ADiskThatFailsKeepsWhatWasWrittenForTheNextFinish)
{
    stopAfter(1);
    fs::remove(resultFile(3));
    // A directory in place of the file makes opening it for writing fail with EISDIR, which is 21
    // on Linux.
    fs::create_directory(resultFile(3));

    RoundFinishOutcome outcome;
    EXPECT_EQ(attempt(outcome), "I/O error 21");

    EXPECT_EQ(ReadFileBytes(resultFile(2)), whole[2]);
    std::optional<CommandDescription> description = market.record().describe(round);
    ASSERT_TRUE(description);
    // Firm 2's new file is already listed as complete with its size, while the round still counts
    // as interrupted, which lets the next finish take it up again.
    EXPECT_TRUE(description->interrupted());
    EXPECT_EQ(description->files, (std::vector<ListedFile>{{1, "resultfile1", true, whole[1].size()},
                                                           {2, "resultfile2", true, whole[2].size()}}));
    EXPECT_EQ(market.record().fileBytes(round, 2, "resultfile2"), whole[2]);

    // The next finish checks both and writes the last.
    fs::remove(resultFile(3));
    market.op.events.clear();
    ASSERT_EQ(attempt(outcome), "");
    EXPECT_EQ(market.op.events, std::vector<OperatorEvent>{Notice("Computing and writing students resultfile 3 now")});
    EXPECT_EQ(
        outcome.summary,
        "Round 2 of market 'bay' is finished: resultfile3 written; resultfile1, resultfile2 were written before.");
    EXPECT_EQ(ReadFileBytes(resultFile(3)), whole[3]);
    EXPECT_EQ(ReadFileBytes(round + "/command.txt"), wholeDescription);
}

// The market in play is the market of the last command that wrote a disk
// file: a finish that fails before its first file leaves the note as it was.
TEST_F(RoundFinishTest, TheMarketIsInPlayOnceTheFinishHasWrittenAFile)
{
    const std::string note = market.root + "/in-play.txt";
    const std::string marketName = fs::path(market.marketFolder()).filename().string();
    struct Case {
        const char* name;
        bool firstDiskFails;
        std::string failure;
        std::string noteAfter;
    };
    const Case cases[] = {
        {"a disk that fails at the first firm", true, "I/O error 21", "elsewhere\n"},
        {"the first firm's file written", false, "", marketName + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stopAfter(1);
        // Written after stopAfter, which replaces the whole root and this file with it.
        WriteFileBytes(note, "elsewhere\n");
        if (c.firstDiskFails) {
            // Firm 2 is the first one owed a file after stopAfter(1), so the finish fails before
            // it has written any.
            fs::remove(resultFile(2));
            fs::create_directory(resultFile(2));
        }

        RoundFinishOutcome outcome;
        EXPECT_EQ(attempt(outcome), c.failure);

        EXPECT_EQ(ReadFileBytes(note), c.noteAfter);
        // Clears the directory or the file, since the next stopAfter writes a plain file at this
        // path.
        fs::remove_all(resultFile(2));
    }
}

// A failing record does not stop the finish or raise a failure: the problem comes back in
// recordProblem, beside an ordinary summary.
TEST_F(RoundFinishTest, ARecordThatCannotBeWrittenIsToldAfterEveryDiskHasItsFile)
{
    stopAfter(1);
    const RoundFinish finish = plan();
    FailingFileSystem failing(market.posix);
    // Failing the renames is enough to make the record's writes fail, beginning with firm 2's
    // copy.
    failing.failEvery(SysCall::Rename, EROFS);
    const MarketRecord readOnly(failing, market.root);

    const RoundFinishOutcome outcome = FinishRound(market.state, market.op, readOnly, finish);

    EXPECT_EQ(outcome.summary,
              "Round 2 of market 'bay' is finished: resultfile2, resultfile3 written; resultfile1 was written before.");
    // Renames fail for firm 3's copy too, yet the text names firm 2's, the first that failed.
    EXPECT_EQ(outcome.recordProblem, "The finished round was not kept in the instructor's record: cannot write " +
                                         round + "/firm2/resultfile2 (Read-only file system).");
    for (int firm = 1; firm <= Firms; ++firm)
        EXPECT_EQ(ReadFileBytes(resultFile(firm)), whole[firm]) << firm;
    EXPECT_TRUE(market.record().describe(round)->interrupted());
}

TEST_F(RoundFinishTest, TakesEachFirmsStickWithTheRoundsCheck)
{
    stopAfter(1);
    FakeVolumes volumes;
    RemovableDrive drive(volumes, market.posix, "");
    market.state.useDrive(drive);
    const std::string firm2 = market.scratch.makeDirectory("FIRM2");
    const std::string firm3 = market.scratch.makeDirectory("FIRM3");
    // The last digit tells the firm: bay33 is refused while firm 2's stick is wanted, with the
    // text that it holds firm 3 of market bay.
    WriteFileBytes(firm2 + "/firmfile", "bay32");
    WriteFileBytes(firm3 + "/firmfile", "bay33");
    // At each notice the operator puts in the stick of firm 3: the wrong one
    // for firm 2, which the wait then has swapped for the right one.
    market.op.onNotice = [&](const std::string&) {
        // Leaves one stick at a time in the drive. At firm 3's notice firm 2's stick goes out and
        // the right one is already in, so no second wait follows.
        volumes.volumes.clear();
        volumes.plug(firm3, "FIRM3");
    };
    market.op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        volumes.pull(firm3);
        volumes.plug(firm2, "FIRM2");
        // No value leaves the wait going, and the drive then finds the stick just swapped in.
        return std::nullopt;
    };

    RoundFinishOutcome outcome;
    ASSERT_EQ(attempt(outcome), "");

    EXPECT_EQ(market.op.events, (std::vector<OperatorEvent>{
                                    Notice("Computing and writing students resultfile 2 now"),
                                    Wait("This disk holds firm 3 of market bay. Insert the disk of firm 2."),
                                    Notice("Computing and writing students resultfile 3 now"),
                                }));
    EXPECT_EQ(ReadFileBytes(firm2 + "/resultfile2"), whole[2]);
    EXPECT_EQ(ReadFileBytes(firm3 + "/resultfile3"), whole[3]);
    // The wrong stick has to be recognized before a result file is written to it.
    EXPECT_FALSE(PathExists(firm3 + "/resultfile2"));
    EXPECT_EQ(ReadFileBytes(round + "/command.txt"), wholeDescription);
}

} // namespace

/*
 * Checks that a firm's files can be written again from a market's record onto its disk. A market
 * of three firms is played first and its disk then emptied, so what a reissue puts there can be
 * compared with the record. ReissueFirm writes what one chosen command gave a firm;
 * ReplaceLostStick writes the firm's starting files with its latest result file. Their effects are
 * read from the operator's events, the files on the disk and the ReissueOutcome, which ReissueLine
 * turns into one line of text; a refusal arrives as a thrown CommandFailure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/command_failure.h"
#include "record/disks/reissue.h"
#include "record/markets/command_choice.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// The drive is built on volumes and on market's file system, so both must be declared before it.
// Unless a test calls useStick, files go to the plain folder market.disk.
class ReissueTest : public ::testing::Test {
protected:
    // Three commands are recorded: the initialization and two rounds. commandFolder counts from 1,
    // so round n lies in commandFolder(n + 1): the initialization, round 0, in commandFolder(1)
    // and round 2 in commandFolder(3). The disk is emptied and the events dropped so that the
    // tests see only what a reissue does.
    void SetUp() override
    {
        ASSERT_EQ(market.initialize("south", 3), "");
        ASSERT_EQ(market.playRound(), "");
        ASSERT_EQ(market.playRound(), "");
        std::filesystem::remove_all(market.disk);
        std::filesystem::create_directory(market.disk);
        market.op.events.clear();
    }

    // An empty text means the action went through. After a failure the files it left open are
    // abandoned, so that the next case can use the same state. Other exceptions pass through and
    // fail the test.
    std::string failureOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const CommandFailure& failure) {
            market.state.abandonOpenFiles();
            return failure.message();
        }
        return std::string();
    }

    // Writes the firm's files of the command in that folder again, as the
    // record reads now.
    ReissueOutcome reissue(const MarketRecord& record, const std::string& folder, int firm)
    {
        // The results are those of the record's last market, and the command found is dereferenced
        // at once, so folder must name a command of that market.
        const MarketResults results(record, record.markets().back());
        return ReissueFirm(market.state, market.op, record, *results.commandIn(folder), firm);
    }

    std::vector<std::string> diskFiles() const
    {
        // Directory order is unspecified, hence the sort. Expected lists must be in alphabetical
        // order too: firmfile, parameters, resultfile1.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(market.disk))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Drive a: as a stick behind a made-up mount table; the stick's folder,
    // not yet plugged.
    std::string useStick()
    {
        // From here on the state writes through the removable drive and no longer to market.disk.
        // The caller plugs the returned folder when the stick is to appear.
        market.state.useDrive(drive);
        return market.scratch.makeDirectory("sdb1");
    }

    RecordedMarket market;
    FakeVolumes volumes;
    RemovableDrive drive{volumes, market.posix, ""};
};

TEST_F(ReissueTest, WritesTheSameBytesAsTheRecord)
{
    // An empty round stands for the latest command, 0 for the initialization. files is what the
    // disk must hold afterwards, no more and no less.
    struct Case {
        std::optional<int> round;
        int firm;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {std::nullopt, 2, {"resultfile2"}},
        {1, 3, {"resultfile3"}},
        {0, 1, {"firmfile", "parameters", "resultfile1"}},
        {0, 3, {"firmfile", "resultfile3"}},
    };
    const MarketRecord record = market.record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firm);
        // A firmfile left by the case before would bring in the questions and refusals about
        // another firm, so each run starts on a fresh disk.
        std::filesystem::remove_all(market.disk);
        std::filesystem::create_directory(market.disk);
        market.op.events.clear();
        const std::string folder = ChooseRecordedCommand(record, std::nullopt, c.round);

        reissue(market.record(), folder, c.firm);

        EXPECT_EQ(market.op.events,
                  std::vector<OperatorEvent>{NoticeWithCancel("I am writing the files of students firm " +
                                                              std::to_string(c.firm) + " again now")});
        EXPECT_EQ(diskFiles(), c.files);
        for (const std::string& name : c.files)
            EXPECT_EQ(ReadFileBytes(market.disk + "/" + name), market.record().fileBytes(folder, c.firm, name)) << name;
    }
    EXPECT_EQ(ReadFileBytes(market.disk + "/firmfile"), "south33");
}

TEST_F(ReissueTest, ChoosesTheCommandOrSaysWhyNot)
{
    const MarketRecord record = market.record();
    const std::string marketFolder = market.marketFolder();
    struct Case {
        std::optional<std::string> market;
        std::optional<int> round;
        std::string folderOrText;
    };
    // A market can be given by its name or by the name of its folder; without one, the only market
    // here is taken. Rounds 0 to 2 exist, so 3 is the first that is refused.
    const Case cases[] = {
        {std::nullopt, std::nullopt, market.commandFolder(3)},
        {"south", 0, market.commandFolder(1)},
        {std::filesystem::path(marketFolder).filename().string(), 2, market.commandFolder(3)},
        {"south", 3, "The record of market 'south' holds no round 3"},
        {"north", std::nullopt, "The record holds no market named 'north'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folderOrText);
        std::string chosen;
        // chosen stays empty when the choice fails, and text when it succeeds, so one comparison
        // serves both kinds of case.
        const std::string text = failureOf([&] { chosen = ChooseRecordedCommand(record, c.market, c.round); });
        EXPECT_EQ(text.empty() ? chosen : text, c.folderOrText);
    }
    EXPECT_EQ(failureOf([&] {
                  ChooseRecordedCommand(MarketRecord(market.posix, market.scratch.file("empty")), std::nullopt, 1);
              }),
              "The record holds no market yet");
}

TEST_F(ReissueTest, RefusesFilesItCannotVouchFor)
{
    const std::string round = market.commandFolder(3);
    // Kept as the starting point for each case, so that the edits do not pile up.
    const std::string description = ReadFileBytes(round + "/command.txt");
    struct Case {
        std::string what;
        std::string from;
        std::string to;
        int firm;
        std::string text;
    };
    // A line of the description gives the firm, the file's name and its state. The name must be
    // one of that firm's own files: ../escape would lead out of the disk's folder, and resultfile1
    // belongs to firm 1. Firm 5 is beyond the three of this market.
    const Case cases[] = {
        {"a file cut short", "file 2 resultfile2 complete", "file 2 resultfile2 incomplete", 2,
         "The record holds only part of resultfile2 of firm 2: the command failed while writing it"},
        {"a name edited to leave the disk", "file 2 resultfile2 complete", "file 2 ../escape complete", 2,
         "The record holds a file '../escape' that is no file of firm 2"},
        {"another firm's file", "file 2 resultfile2 complete", "file 2 resultfile1 complete", 2,
         "The record holds a file 'resultfile1' that is no file of firm 2"},
        {"a firm the command never reached", "", "", 5, "The record of this command holds no files of firm 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string edited = description;
        if (!c.from.empty())
            edited.replace(edited.find(c.from), c.from.size(), c.to);
        WriteFileBytes(round + "/command.txt", edited);
        market.op.events.clear();

        // market.record() is called after the edit, so the refusal rests on the edited
        // description.
        EXPECT_EQ(failureOf([&] { reissue(market.record(), round, c.firm); }), c.text);
        // The refusal comes before the notice to the operator and before the first write.
        EXPECT_TRUE(market.op.events.empty());
        EXPECT_TRUE(diskFiles().empty());
    }
}

TEST_F(ReissueTest, ARoundStoppedHalfWayGivesWhatItListed)
{
    // A program stopped during the round left its folder running, with the
    // copies it had finished listed.
    const std::string round = market.commandFolder(3);
    std::string description = ReadFileBytes(round + "/command.txt");
    description.replace(description.find("status complete"), 15, "status running");
    // Cuts from firm 3's line to the end, as if the program had stopped before listing that copy.
    // Only the description is edited, so the list alone decides that firm 3 has no files.
    description.erase(description.find("file 3 resultfile3"));
    WriteFileBytes(round + "/command.txt", description);
    const MarketRecord record = market.record();
    ASSERT_TRUE(record.commands(market.marketFolder()).back().interrupted);

    reissue(record, round, 2);
    EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile2"), record.fileBytes(round, 2, "resultfile2"));
    EXPECT_EQ(failureOf([&] { reissue(record, round, 3); }), "The record of this command holds no files of firm 3");
}

// Builds an outcome by hand, so that the line can be tested without playing a market or writing a
// file.
ReissueOutcome Outcome(int firm, std::string disk, std::vector<ReissuedFile> files,
                       std::optional<FirmFileNames> otherFirm = std::nullopt)
{
    ReissueOutcome outcome;
    outcome.firm = firm;
    outcome.disk = std::move(disk);
    outcome.files = std::move(files);
    outcome.otherFirm = std::move(otherFirm);
    return outcome;
}

TEST(ReissueLine, NamesWhatWasWrittenAndWhatWasKept)
{
    struct Case {
        ReissueOutcome outcome;
        std::string line;
    };
    // A file is given by its name, its round and whether it was written. The round appears behind
    // a written result file, with 0 told as initialization. Kept files follow after a semicolon,
    // with "it was" for one and "they were" for two. Where another firm's firmfile stayed, the
    // line names that firm instead of the kept files.
    const Case cases[] = {
        {Outcome(2, "FIRM2", {{"firmfile", 0, true}, {"resultfile2", 3, true}}),
         "Firm 2: firmfile, resultfile2 (round 3) written to FIRM2."},
        {Outcome(1, "/media/ann/disk", {{"parameters", 0, true}, {"firmfile", 0, true}, {"resultfile1", 0, true}}),
         "Firm 1: parameters, firmfile, resultfile1 (initialization) written to /media/ann/disk."},
        {Outcome(2, "FIRM2", {{"firmfile", 0, true}, {"resultfile2", 3, false}}),
         "Firm 2: firmfile written to FIRM2; resultfile2 kept as it was."},
        {Outcome(10, "A", {{"firmfile", 0, false}, {"resultfile10", 1, false}}),
         "Firm 10: nothing written to A; firmfile, resultfile10 kept as they were."},
        {Outcome(3, "A", {{"resultfile3", 1, true}}), "Firm 3: resultfile3 (round 1) written to A."},
        {Outcome(2, "FIRM3", {{"firmfile", 0, false}}, FirmFileNames{"Seaside", 3, 3}),
         "Firm 2: nothing written to FIRM3, whose firmfile holds firm 3 of Seaside."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReissueLine(c.outcome), c.line);
    }
}

TEST_F(ReissueTest, AChosenCommandTellsWhatItWrote)
{
    const MarketRecord record = market.record();
    struct Case {
        int round;
        int firm;
        std::string line;
    };
    // The disk is not cleared between these two, so their order matters: firm 3's result file goes
    // first, while no firmfile is there. After firm 1's initialization files it would be refused,
    // as it would lie beside another firm's firmfile.
    const Case cases[] = {
        {1, 3, "Firm 3: resultfile3 (round 1) written to " + market.disk + "."},
        {0, 1, "Firm 1: parameters, firmfile, resultfile1 (initialization) written to " + market.disk + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string folder = ChooseRecordedCommand(record, std::nullopt, c.round);
        EXPECT_EQ(ReissueLine(reissue(record, folder, c.firm)), c.line);
    }
}

TEST_F(ReissueTest, ALostStickGetsTheFirmFileAndTheLatestResultFile)
{
    const MarketRecord record = market.record();
    struct Case {
        int firm;
        std::vector<std::string> files;
        std::string line;
    };
    const Case cases[] = {
        {1,
         {"firmfile", "parameters", "resultfile1"},
         "Firm 1: parameters, firmfile, resultfile1 (round 2) written to " + market.disk + "."},
        {3, {"firmfile", "resultfile3"}, "Firm 3: firmfile, resultfile3 (round 2) written to " + market.disk + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firm);
        std::filesystem::remove_all(market.disk);
        std::filesystem::create_directory(market.disk);
        market.op.events.clear();

        // Unlike the reissue of one command, this gathers from two: the firmfile and firm 1's
        // parameters come from the initialization, the result file from the latest round.
        const ReissueOutcome outcome =
            ReplaceLostStick(market.state, market.op, record, record.markets().back(), c.firm);

        EXPECT_EQ(ReissueLine(outcome), c.line);
        EXPECT_EQ(market.op.events,
                  std::vector<OperatorEvent>{NoticeWithCancel("I am writing the files of students firm " +
                                                              std::to_string(c.firm) + " again now")});
        EXPECT_EQ(diskFiles(), c.files);
        for (const std::string& name : c.files) {
            const std::string folder =
                name == "resultfile" + std::to_string(c.firm) ? market.commandFolder(3) : market.commandFolder(1);
            EXPECT_EQ(ReadFileBytes(market.disk + "/" + name), record.fileBytes(folder, c.firm, name)) << name;
        }
    }
}

TEST_F(ReissueTest, AsksBeforeItWritesOverOtherBytes)
{
    const MarketRecord record = market.record();
    // The bytes round 2 gave firm 2; a resultfile2 already on the disk counts as other results
    // unless it equals them in full.
    const std::string latest = *record.fileBytes(market.commandFolder(3), 2, "resultfile2");
    const std::string question = "resultfile2 on " + market.disk + " holds other results. Replace it?";
    struct Case {
        const char* what;
        std::map<std::string, std::string> disk; // the files on the disk before
        int firm;
        // Taken one per question, true for Replace and false for Keep it.
        std::deque<bool> answers;
        std::vector<std::string> questions;
        std::string line;
        std::map<std::string, std::string> after; // the files that must hold these bytes after
        std::vector<std::string> absent = {};     // the files that must not be there after
    };
    // Questions come in the order parameters, firmfile, result file, and nothing is written until
    // the firmfile is settled: with {true, false} the parameters stay north's although Replace was
    // chosen, because the firmfile was then kept. Keeping another firm's firmfile also ends the
    // questions, so a differing resultfile2 is not asked about.
    const Case cases[] = {
        {"other results kept",
         {{"resultfile2", "other"}},
         2,
         {false},
         {question},
         "Firm 2: firmfile written to " + market.disk + "; resultfile2 kept as it was.",
         {{"resultfile2", "other"}, {"firmfile", "south32"}}},
        {"other results replaced",
         {{"resultfile2", "other"}},
         2,
         {true},
         {question},
         "Firm 2: firmfile, resultfile2 (round 2) written to " + market.disk + ".",
         {{"resultfile2", latest}}},
        {"a longer file that begins alike",
         {{"resultfile2", latest + "x"}},
         2,
         {false},
         {question},
         "Firm 2: firmfile written to " + market.disk + "; resultfile2 kept as it was.",
         {{"resultfile2", latest + "x"}}},
        {"the same bytes need no question",
         {{"resultfile2", latest}, {"firmfile", "south32"}},
         2,
         {},
         {},
         "Firm 2: firmfile, resultfile2 (round 2) written to " + market.disk + ".",
         {{"resultfile2", latest}}},
        // A disk whose firm file stays another firm's gets nothing at all:
        // its students would read this firm's results.
        {"another firm's firm file kept",
         {{"resultfile2", "other"}, {"firmfile", "south33"}},
         2,
         {false},
         {"firmfile on " + market.disk + " holds another firm. Replace it?"},
         "Firm 2: nothing written to " + market.disk + ", whose firmfile holds firm 3 of south.",
         {{"resultfile2", "other"}, {"firmfile", "south33"}}},
        {"another firm's firm file kept, and no result file there",
         {{"firmfile", "south33"}},
         2,
         {false},
         {"firmfile on " + market.disk + " holds another firm. Replace it?"},
         "Firm 2: nothing written to " + market.disk + ", whose firmfile holds firm 3 of south.",
         {{"firmfile", "south33"}},
         {"resultfile2"}},
        {"another firm's firm file replaced",
         {{"firmfile", "south33"}},
         2,
         {true},
         {"firmfile on " + market.disk + " holds another firm. Replace it?"},
         "Firm 2: firmfile, resultfile2 (round 2) written to " + market.disk + ".",
         {{"firmfile", "south32"}, {"resultfile2", latest}}},
        {"firm 1: the parameters replaced, another firm's firm file kept",
         {{"parameters", "north\r\n2\r\n"}, {"firmfile", "north22"}},
         1,
         {true, false},
         {"parameters on " + market.disk + " holds other parameters. Replace it?",
          "firmfile on " + market.disk + " holds another firm. Replace it?"},
         "Firm 1: nothing written to " + market.disk + ", whose firmfile holds firm 2 of north.",
         {{"parameters", "north\r\n2\r\n"}, {"firmfile", "north22"}},
         {"resultfile1"}},
        {"another market's parameters",
         {{"parameters", "north\r\n2\r\n"}},
         1,
         {true},
         {"parameters on " + market.disk + " holds other parameters. Replace it?"},
         "Firm 1: parameters, firmfile, resultfile1 (round 2) written to " + market.disk + ".",
         {{"parameters", "south\r\n3\r\n"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(market.disk);
        std::filesystem::create_directory(market.disk);
        for (const auto& [name, bytes] : c.disk)
            WriteFileBytes(market.disk + "/" + name, bytes);
        market.op.events.clear();
        market.op.confirmations = c.answers;

        const ReissueOutcome outcome =
            ReplaceLostStick(market.state, market.op, record, record.markets().back(), c.firm);

        EXPECT_EQ(ReissueLine(outcome), c.line);
        // The notice comes first and once, then the questions in the order asked. Comparing the
        // whole list also catches a question too many.
        std::vector<OperatorEvent> events{
            NoticeWithCancel("I am writing the files of students firm " + std::to_string(c.firm) + " again now")};
        for (const std::string& text : c.questions)
            events.push_back(Question(text, "Replace", "Keep it"));
        EXPECT_EQ(market.op.events, events);
        // An answer left over would mean that an expected question was never asked.
        EXPECT_TRUE(market.op.confirmations.empty());
        for (const auto& [name, bytes] : c.after)
            EXPECT_EQ(ReadFileBytes(market.disk + "/" + name), bytes) << name;
        for (const std::string& name : c.absent)
            EXPECT_FALSE(std::filesystem::exists(market.disk + "/" + name)) << name;
    }
}

// A command's files of a firm, as --reissue --round gives them, are a round's
// result file alone: never beside another firm's firm file.
TEST_F(ReissueTest, ARoundsResultFileNeverGoesBesideAnotherFirmsFirmFile)
{
    WriteFileBytes(market.disk + "/firmfile", "south33");
    const MarketRecord record = market.record();

    // A round's command gives only resultfile2, so there is no firmfile of firm 2 to replace the
    // one on the disk.
    const ReissueOutcome outcome = reissue(record, market.commandFolder(3), 2);

    EXPECT_EQ(ReissueLine(outcome),
              "Firm 2: nothing written to " + market.disk + ", whose firmfile holds firm 3 of south.");
    EXPECT_EQ(diskFiles(), std::vector<std::string>{"firmfile"});
    EXPECT_EQ(ReadFileBytes(market.disk + "/firmfile"), "south33");
}

// A stick of another market may take a firm's files where its firm file goes
// with them; a round's result file alone would stay beside the other
// market's firm file, so "Use this disk" is not offered for it.
TEST_F(ReissueTest, AStickOfAnotherMarketIsOfferedOnlyWithTheFirmFile)
{
    const std::string stick = useStick();
    // The last digit is the firm: this is firm 2 of market sea. The firm's number matches the one
    // asked for, so only the market tells the stick apart.
    WriteFileBytes(stick + "/firmfile", "sea22");
    volumes.plug(stick, "SEA2");
    const MarketRecord record = market.record();
    struct Case {
        const char* name;
        std::function<void()> reissue;
        bool offered;
    };
    const Case cases[] = {
        {"a lost stick", [&] { ReplaceLostStick(market.state, market.op, record, record.markets().back(), 2); }, true},
        {"a round's result file", [&] { reissue(record, market.commandFolder(3), 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        market.op.events.clear();
        // The wait for the right disk is answered with a cancel, which makes the command fail
        // instead of waiting on.
        market.op.waitEnds = {DiskWaitEnd::Cancelled};

        EXPECT_EQ(failureOf(c.reissue), "No disk in drive a:");

        EXPECT_EQ(market.op.events,
                  (std::vector<OperatorEvent>{
                      NoticeWithCancel("I am writing the files of students firm 2 again now"),
                      Wait("This disk holds firm 2 of market sea. Insert the disk of firm 2.", c.offered)}));
        // The stick must stay as it was in both cases, also where its use was offered: an offer
        // not taken up writes nothing.
        EXPECT_EQ(ReadFileBytes(stick + "/firmfile"), "sea22");
        EXPECT_FALSE(std::filesystem::exists(stick + "/resultfile2"));
    }
}

TEST_F(ReissueTest, CancelAtTheNoticeWritesNothing)
{
    market.op.noticeCancels = {true};
    const MarketRecord record = market.record();

    const ReissueOutcome outcome = ReplaceLostStick(market.state, market.op, record, record.markets().back(), 2);

    // Cancelling at the notice is an outcome and not a failure: the call returns with cancelled
    // set, unlike a cancelled wait for a disk, which throws.
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(market.op.events,
              std::vector<OperatorEvent>{NoticeWithCancel("I am writing the files of students firm 2 again now")});
    EXPECT_TRUE(diskFiles().empty());
}

TEST_F(ReissueTest, AStickIsNamedByItsLabel)
{
    const std::string stick = useStick();
    WriteFileBytes(stick + "/resultfile2", "other");
    // The stick appears only while the notice is up, so the command must look for it after the
    // notice and not settle on an empty drive before.
    market.op.onNotice = [&](const std::string&) { volumes.plug(stick, "FIRM2"); };
    // One answer is enough: the stick has no firmfile, so only the result file raises a question.
    market.op.confirmations = {false};
    const MarketRecord record = market.record();

    const ReissueOutcome outcome = ReplaceLostStick(market.state, market.op, record, record.markets().back(), 2);

    // The label FIRM2 stands in for the folder's path both here and in the question.
    EXPECT_EQ(ReissueLine(outcome), "Firm 2: firmfile written to FIRM2; resultfile2 kept as it was.");
    EXPECT_EQ(market.op.events,
              (std::vector<OperatorEvent>{
                  NoticeWithCancel("I am writing the files of students firm 2 again now"),
                  Question("resultfile2 on FIRM2 holds other results. Replace it?", "Replace", "Keep it")}));
    EXPECT_EQ(ReadFileBytes(stick + "/firmfile"), "south32");
    EXPECT_EQ(ReadFileBytes(stick + "/resultfile2"), "other");
}

} // namespace

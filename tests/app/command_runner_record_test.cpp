// The record around a command: a failing command keeps what it wrote, marked
// incomplete, and a record that cannot be written changes nothing the
// command does; the operator hears of it once, after the command.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "app/command_runner.h"
#include "app/text/console.h"
#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/disks/replay.h"
#include "record/recording/command_recorder.h"
#include "record/store/csv.h"
#include "record/store/market_record.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_operator.h"
#include "tests/support/working_directory_guard.h"

namespace {

// The error box text of a command's failure, without its detail.
std::optional<std::string> TextOf(const std::optional<CommandError>& failure)
{
    return failure ? std::optional<std::string>(failure->text) : std::nullopt;
}

// One classroom on a fresh folder: the disk, the balance file and the record.
struct Classroom {
    explicit Classroom(const std::string& recordRoot = std::string())
        : root(recordRoot.empty() ? scratch.file("record") : recordRoot)
    {
    }

    GameCommandOutcome run(GameCommand command, bool recorded)
    {
        return RunGameCommand(state, op, random, command, recorded ? &recorder : nullptr);
    }

    // Every file of the disk and the working directory, by name.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::directory_iterator(disk))
            all["disk/" + entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        all["balancefile"] = ReadFileBytes(scratch.file("balancefile"));
        return all;
    }

    ScratchDirectory scratch;
    WorkingDirectoryGuard workingDirectory{scratch.path()};
    std::string disk = scratch.makeDirectory("disk");
    std::string root;
    FailingFileSystem failing;
    RecordingFileSystem recording{failing};
    GameState state{recording, disk};
    // The same seeds in every classroom, so that two runs can be compared.
    std::uint64_t nextSeed = 1000;
    SeedLogRandom random{[this] { return nextSeed++; }};
    PosixFileSystem posix;
    CommandRecorder recorder{recording, random, posix, root};
    MarketRecord record() { return MarketRecord(posix, root); }
    ScriptedOperator op{{"bay", "3"}};
};

// Initialize three firms, then a round whose second result file cannot be
// written: the disk is full.
struct FailingRound {
    GameCommandOutcome initialize;
    GameCommandOutcome round;
};

FailingRound PlayFailingRound(Classroom& room, bool recorded)
{
    FailingRound played;
    played.initialize = room.run(GameCommand::Initialize, recorded);
    room.failing.failCall(SysCall::Write, room.failing.calls(SysCall::Write) + 2, ENOSPC);
    played.round = room.run(GameCommand::ReadStudentsDisks, recorded);
    return played;
}

TEST(RecordedCommand, ARoundThatFailsHalfWayLeavesAnIncompleteRecord)
{
    Classroom plain;
    const FailingRound without = PlayFailingRound(plain, false);
    Classroom room;
    const FailingRound with = PlayFailingRound(room, true);

    EXPECT_EQ(TextOf(with.initialize.failure), std::nullopt);
    EXPECT_EQ(TextOf(with.round.failure), "I/O error 28.");
    EXPECT_EQ(TextOf(with.round.failure), TextOf(without.round.failure));
    EXPECT_EQ(with.round.recordProblem, std::nullopt);
    EXPECT_EQ(room.op.events, plain.op.events);
    EXPECT_EQ(room.files(), plain.files());

    const std::vector<MarketEntry> markets = room.record().markets();
    ASSERT_EQ(markets.size(), 1u);
    const std::vector<CommandEntry> commands = room.record().commands(markets[0].folder);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_TRUE(commands[0].complete);
    EXPECT_FALSE(commands[1].complete);
    EXPECT_EQ(commands[1].failure, "I/O error 28.");

    const std::string round = commands[1].folder;
    const std::optional<CommandDescription> description = room.record().describe(round);
    ASSERT_TRUE(description);
    ASSERT_EQ(description->files.size(), 2u);
    EXPECT_EQ(description->files[0].name, "resultfile1");
    EXPECT_TRUE(description->files[0].complete);
    EXPECT_EQ(description->files[1].name, "resultfile2");
    EXPECT_FALSE(description->files[1].complete);
    // The copies hold what the command wrote, up to the failure: resultfile2's
    // only write failed. The disk keeps the result file the Initialize wrote
    // in its place, whole.
    EXPECT_EQ(room.record().fileBytes(round, 1, "resultfile1"), ReadFileBytes(room.disk + "/resultfile1"));
    EXPECT_EQ(room.record().fileBytes(round, 2, "resultfile2"), "");
    EXPECT_EQ(room.record().fileBytes(commands[0].folder, 2, "resultfile2"), ReadFileBytes(room.disk + "/resultfile2"));
    EXPECT_FALSE(PathExists(round + "/firm3"));
    EXPECT_EQ(room.record().seeds(round).size(), 4u);
    const std::optional<std::vector<CsvRow>> figures = ParseCsv(ReadFileBytes(round + "/figures.csv"));
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->size(), 3u);
}

TEST(RecordedCommand, AResultFileLeftOpenByAFailureIsCutShort)
{
    Classroom room;
    ASSERT_EQ(TextOf(room.run(GameCommand::Initialize, true).failure), std::nullopt);
    // The round reads the balance file once before any result file, then again
    // for each firm after its income statement: the opens are the parameters,
    // the firm file beside them, three decisions files, that first read, the
    // look at firm 1's result file and the creation of its replacement, and
    // then firm 1's read of the balance file, which finds it gone.
    room.failing.failCall(SysCall::Open, room.failing.calls(SysCall::Open) + 9, ENOENT);

    EXPECT_EQ(TextOf(room.run(GameCommand::ReadStudentsDisks, true).failure), "File not found.");

    const std::string round = room.record().commands(room.record().markets().at(0).folder).at(1).folder;
    const std::optional<CommandDescription> description = room.record().describe(round);
    ASSERT_TRUE(description);
    ASSERT_EQ(description->files.size(), 1u);
    // Given up when the failure abandoned it: not whole, and with nothing
    // written, since its income statement was still in the buffer. The disk
    // keeps the result file the Initialize wrote, whole.
    EXPECT_FALSE(description->files[0].complete);
    EXPECT_EQ(room.record().fileBytes(round, 1, "resultfile1"), "");
    const std::string initialize = room.record().commands(room.record().markets().at(0).folder).at(0).folder;
    EXPECT_EQ(room.record().fileBytes(initialize, 1, "resultfile1"), ReadFileBytes(room.disk + "/resultfile1"));
}

TEST(RecordedCommand, ARecordThatCannotBeWrittenChangesNothing)
{
    Classroom plain;
    const FailingRound without = PlayFailingRound(plain, false);
    Classroom probe;
    WriteFileBytes(probe.scratch.file("plain"), "a file, not a folder");
    const std::string root = probe.scratch.file("plain") + "/record";
    Classroom room(root);
    const FailingRound with = PlayFailingRound(room, true);

    EXPECT_EQ(TextOf(with.initialize.failure), TextOf(without.initialize.failure));
    EXPECT_EQ(TextOf(with.round.failure), TextOf(without.round.failure));
    EXPECT_EQ(room.op.events, plain.op.events);
    EXPECT_EQ(room.files(), plain.files());
    EXPECT_EQ(with.initialize.recordProblem,
              "This initialization was not kept in the instructor's record: cannot make the folder " + root +
                  " (Not a directory).");
    EXPECT_EQ(with.round.recordProblem, "This round was not kept in the instructor's record: cannot make the folder " +
                                            root + " (Not a directory).");
}

TEST(RecordedCommand, TheTextModeTellsOnceAfterTheCommand)
{
    Classroom probe;
    WriteFileBytes(probe.scratch.file("plain"), "");
    const std::string root = probe.scratch.file("plain") + "/record";
    Classroom room(root);
    std::istringstream in("1\n\nbay\n1\n\n\n\n\n3\n\n");
    std::ostringstream out;
    std::ostringstream err;

    EXPECT_EQ(RunConsole(room.state, room.random, in, out, err, false, &room.recorder), 0);

    const std::string menu = "1 Initialize\n2 Read Students Disks\n3 End\n";
    EXPECT_EQ(out.str(), menu +
                             "initialize the game\nwhat market do you want to initialize?\nname [market]\n"
                             "how many firms are there in this market?\nnumber [number]\n"
                             "please insert a disk with enough space\n"
                             "I am initializing students firm 1 now\n"
                             "Now press the button read students disk\n"
                             "This initialization was not kept in the instructor's record: cannot make the folder " +
                             root + " (Not a directory).\n" + menu + "see ya later aligator\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(ReadFileBytes(room.disk + "/firmfile"), "bay11");
}

// Two sticks behind a made-up mount table: a round stopped after firm 1 is
// told, not shown as an error, and the next "Read Students Disks" offers to
// finish it, which gives the bytes a replay of the round gives.
class StoppedRoundTest : public ::testing::Test {
protected:
    StoppedRoundTest()
    {
        room.state.useDrive(drive);
        room.op.answers = {"bay", "2"};
        room.op.onNotice = [this](const std::string& notice) {
            const auto in = [this](const std::string& stick) {
                volumes.volumes.clear();
                volumes.plug(stick);
            };
            if (notice == "please insert a disk with enough space" ||
                notice == "Simulating how to read the students decisions" ||
                notice == "Computing and writing students resultfile 1 now")
                in(stick1);
            if (notice == "I am initializing students firm 2 now" ||
                notice == "I am reading the decisions of students group 1 now" ||
                (notice == "Computing and writing students resultfile 2 now" && firm2Comes))
                in(stick2);
        };
    }

    // Plays a round that stops at firm 2's result file: firm 1's stick stays
    // in, and the operator answers "Stop".
    GameCommandOutcome stoppedRound()
    {
        firm2Comes = false;
        room.op.onWait = [](const std::string&) { return DiskWaitEnd::Cancelled; };
        room.op.stopAnswers = {true};
        const GameCommandOutcome outcome = room.run(GameCommand::ReadStudentsDisks, true);
        firm2Comes = true;
        room.op.onWait = {};
        return outcome;
    }

    std::vector<CommandEntry> commands() { return room.record().commands(room.record().markets().at(0).folder); }

    Classroom room;
    std::string stick1 = room.scratch.makeDirectory("s1");
    std::string stick2 = room.scratch.makeDirectory("s2");
    FakeVolumes volumes;
    RemovableDrive drive{volumes, room.posix, ""};
    bool firm2Comes = true;
};

TEST_F(StoppedRoundTest, TheNextRoundOffersToFinishItWithTheSameBytes)
{
    ASSERT_EQ(TextOf(room.run(GameCommand::Initialize, true).failure), std::nullopt);
    const std::string opening = ReadFileBytes(stick2 + "/resultfile2");

    const GameCommandOutcome stopped = stoppedRound();
    EXPECT_EQ(TextOf(stopped.failure), std::nullopt);
    EXPECT_EQ(stopped.report, "Round 1 of bay stopped after firm 1: firm 2 keeps the initialization's results. "
                              "Finish it with Results > Finish round, or hotelsim --finish.");
    EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), opening);

    // "Finish", the default: no new round, the one that stopped is finished.
    room.op.events.clear();
    room.op.confirmations = {false};
    const GameCommandOutcome finished = room.run(GameCommand::ReadStudentsDisks, true);
    EXPECT_EQ(TextOf(finished.failure), std::nullopt);
    EXPECT_EQ(finished.report, "Round 1 of market 'bay' is finished: resultfile2 written; resultfile1 was written "
                               "before.");
    EXPECT_EQ(room.op.events,
              (std::vector<OperatorEvent>{
                  Question("Round 1 stopped after firm 1. Finish it, or play it again from the start (new results "
                           "for every firm)?",
                           "Play again", "Finish"),
                  Notice("Computing and writing students resultfile 2 now")}));
    ASSERT_EQ(commands().size(), 2u);
    EXPECT_TRUE(commands()[1].complete);
    const std::string replayed = room.scratch.makeDirectory("replayed");
    EXPECT_TRUE(ReplayRound(commands()[1].folder, replayed, room.posix).same);
    EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), ReadFileBytes(replayed + "/resultfile2"));
    EXPECT_EQ(ReadFileBytes(stick1 + "/resultfile1"), ReadFileBytes(replayed + "/resultfile1"));

    // With the round complete, the next one asks nothing.
    room.op.events.clear();
    EXPECT_EQ(TextOf(room.run(GameCommand::ReadStudentsDisks, true).failure), std::nullopt);
    EXPECT_EQ(room.op.events.front(), Notice("Simulating how to read the students decisions"));
    EXPECT_EQ(commands().size(), 3u);
}

TEST_F(StoppedRoundTest, PlayAgainPlaysANewRound)
{
    ASSERT_EQ(TextOf(room.run(GameCommand::Initialize, true).failure), std::nullopt);
    ASSERT_TRUE(stoppedRound().report);
    const std::string stoppedResult = ReadFileBytes(stick1 + "/resultfile1");

    room.op.confirmations = {true};
    EXPECT_EQ(TextOf(room.run(GameCommand::ReadStudentsDisks, true).failure), std::nullopt);
    ASSERT_EQ(commands().size(), 3u);
    EXPECT_FALSE(commands()[1].complete);
    EXPECT_TRUE(commands()[2].complete);
    EXPECT_NE(ReadFileBytes(stick1 + "/resultfile1"), stoppedResult);
}

} // namespace

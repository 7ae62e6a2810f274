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
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/command_recorder.h"
#include "record/csv.h"
#include "record/market_record.h"
#include "tests/support/failing_file_system.h"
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

} // namespace

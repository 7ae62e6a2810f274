// Drive a: as each firm's own folder (--folders): the due firm's folder at
// every file statement, made by "Initialize" and required by a round, and
// the firm-file check of the sticks, which fails where no stick can be swapped.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/disks_in_drive.h"
#include "game/drive_session.h"
#include "game/drives/folder_drive.h"
#include "game/files/command_failure.h"
#include "game/files/file_layer.h"
#include "game/files/memory_file_system.h"
#include "game/initialization.h"
#include "game/state.h"
#include "round/round_driver.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scripted_operator.h"

namespace {

// How a command ended: its failure's text and the file and path it names.
struct Ending {
    std::string text;
    std::string fileName;
    std::string path;

    bool operator==(const Ending&) const = default;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << '"' << ending.text << "\" (" << ending.fileName << ", " << ending.path << ')';
}

class FolderDriveTest : public ::testing::Test {
protected:
    FolderDriveTest()
    {
        memory.addDirectory("class");
        state.useDrive(drive);
    }

    // Runs the command; nothing when it finished.
    std::optional<Ending> run(const std::function<void()>& command)
    {
        std::optional<Ending> ending;
        try {
            command();
        } catch (const FileFailure& failure) {
            ending = Ending{failure.message(), failure.fileName(), failure.path()};
        } catch (const CommandFailure& failure) {
            ending = Ending{failure.message(), {}, {}};
        }
        state.abandonOpenFiles();
        return ending;
    }

    std::optional<Ending> initialize(const std::string& market, int firms, ScriptedOperator& op)
    {
        op.answers = {market, std::to_string(firms)};
        return run([&] { InitializeMarket(state, op); });
    }

    std::optional<Ending> round(ScriptedOperator& op)
    {
        FixedSeedRandom random(1987);
        return run([&] { ReadStudentsDisks(state, op, random); });
    }

    // The files below the folder of --folders.
    std::map<std::string, std::string> classFiles() const
    {
        std::map<std::string, std::string> found;
        for (const auto& [path, bytes] : memory.files) {
            if (path.starts_with("class/"))
                found.emplace(path, bytes);
        }
        return found;
    }

    // The questions the command asked, in order.
    static std::vector<OperatorEvent> Questions(const ScriptedOperator& op)
    {
        std::vector<OperatorEvent> asked;
        for (const OperatorEvent& event : op.events) {
            if (event.kind == OperatorEvent::Kind::Confirm)
                asked.push_back(event);
        }
        return asked;
    }

    MemoryFileSystem memory;
    GameState state{memory, "unused"};
    FolderDrive drive{memory, "class", "firm{N}"};
};

// Whether the command only showed notices and asked its input boxes: no
// wait, no choice of disk, no question.
bool NothingWaitedOrAsked(const ScriptedOperator& op)
{
    for (const OperatorEvent& event : op.events) {
        if (event.kind != OperatorEvent::Kind::Notice && event.kind != OperatorEvent::Kind::Ask)
            return false;
    }
    return true;
}

TEST_F(FolderDriveTest, TheDueFirmsFolderIsDriveA)
{
    struct Case {
        std::string root;
        std::string pattern;
        int due;
        std::string folder;
    };
    const Case cases[] = {
        {"class", "firm{N}", 0, "class/firm1"},   {"class", "firm{N}", 1, "class/firm1"},
        {"class", "firm{N}", 10, "class/firm10"}, {"class/", "Team {N}", 3, "class/Team 3"},
        {"/", "group{N}", 2, "/group2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        FolderDrive folders(memory, c.root, c.pattern);
        folders.setDueFirm(c.due, MissingFolder::Refused);
        EXPECT_EQ(folders.dueFolder(), c.folder);
    }
}

TEST_F(FolderDriveTest, InitializeMakesEachFirmsFolderWithExactlyItsOwnFiles)
{
    ScriptedOperator op;
    ASSERT_EQ(initialize("bay", 3, op), std::nullopt);

    const std::map<std::string, std::string> expected = {
        {"class/firm1/parameters", "bay\r\n3\r\n"},         {"class/firm1/firmfile", "bay31"},
        {"class/firm1/resultfile1", OpeningBalanceSection}, {"class/firm2/firmfile", "bay32"},
        {"class/firm2/resultfile2", OpeningBalanceSection}, {"class/firm3/firmfile", "bay33"},
        {"class/firm3/resultfile3", OpeningBalanceSection},
    };
    EXPECT_EQ(classFiles(), expected);
    for (const char* folder : {"class/firm1", "class/firm2", "class/firm3"})
        EXPECT_TRUE(memory.directories.contains(folder)) << folder;
    EXPECT_FALSE(memory.directories.contains("class/firm4"));
    // Nothing waits and nothing is asked.
    EXPECT_TRUE(NothingWaitedOrAsked(op));
    EXPECT_EQ(memory.openDescriptors(), 0);

    // A second "Initialize" of the market asks once, before its parameters
    // go over the first's, and then uses the folders as they are.
    ScriptedOperator again;
    again.confirmations = {true};
    ASSERT_EQ(initialize("bay", 3, again), std::nullopt);
    EXPECT_EQ(classFiles(), expected);
    EXPECT_TRUE(again.confirmations.empty());
    EXPECT_EQ(again.events[4],
              Question("class/firm1 holds firm 1 of market bay. Start a new market on it?", "New market", "Stop"));
}

TEST_F(FolderDriveTest, AMissingFolderEndsTheRoundAtItsFirm)
{
    struct Case {
        const char* what;
        std::string removedAt; // the notice at which firm 4's folder goes; "" for before the round
        int firmsWithNewResults;
    };
    const Case cases[] = {
        {"gone before the round", "", 0},
        {"gone at firm 4's decisions", "I am reading the decisions of students group 3 now", 0},
        {"gone at firm 4's results", "Computing and writing students resultfile 4 now", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        memory.removeDirectory("class");
        memory.addDirectory("class");
        ScriptedOperator init;
        ASSERT_EQ(initialize("bay", 6, init), std::nullopt);
        const std::map<std::string, std::string> before = classFiles();
        if (c.removedAt.empty())
            memory.removeDirectory("class/firm4");

        ScriptedOperator op;
        op.onNotice = [&](const std::string& notice) {
            if (notice == c.removedAt)
                memory.removeDirectory("class/firm4");
        };
        EXPECT_EQ(round(op), (Ending{"No disk in drive a:", "", "class/firm4"}));

        EXPECT_TRUE(NothingWaitedOrAsked(op));
        EXPECT_FALSE(memory.directories.contains("class/firm4")) << "the round made the folder again";
        for (int firm = 1; firm <= 6; ++firm) {
            if (firm == 4)
                continue;
            SCOPED_TRACE(firm);
            const std::string folder = "class/firm" + std::to_string(firm) + "/";
            const std::string result = folder + "resultfile" + std::to_string(firm);
            EXPECT_EQ(memory.file(folder + "firmfile"), before.at(folder + "firmfile"));
            if (firm <= c.firmsWithNewResults)
                EXPECT_NE(memory.file(result), before.at(result));
            else
                EXPECT_EQ(memory.file(result), before.at(result));
        }
        EXPECT_EQ(memory.file("class/firm1/parameters"), before.at("class/firm1/parameters"));
        EXPECT_EQ(memory.openDescriptors(), 0);
    }
}

TEST_F(FolderDriveTest, AFolderOfAnotherFirmOrMarketEndsTheRound)
{
    struct Case {
        std::string firmFile;
        std::string text;
    };
    const Case cases[] = {
        {"bay33", "This disk holds firm 3 of market bay. It is the folder of firm 2"},
        {"sea32", "This disk holds firm 2 of market sea. It is the folder of firm 2"},
        {"bay43", "This disk holds firm 3 of market bay. It is the folder of firm 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmFile);
        memory.removeDirectory("class");
        memory.addDirectory("class");
        ScriptedOperator init;
        // The class of the case before is started anew.
        init.confirmations = {true};
        ASSERT_EQ(initialize("bay", 3, init), std::nullopt);
        memory.setFile("class/firm2/firmfile", c.firmFile);
        const std::map<std::string, std::string> before = classFiles();

        ScriptedOperator op;
        EXPECT_EQ(round(op), (Ending{c.text, "a:firmfile", "class/firm2/firmfile"}));
        // No stick to swap: nothing waits, nothing is asked, nothing written.
        EXPECT_TRUE(NothingWaitedOrAsked(op));
        EXPECT_EQ(classFiles(), before);
    }
}

TEST_F(FolderDriveTest, InitializeOverAnotherMarketAsksForEachFolder)
{
    ScriptedOperator sea;
    ASSERT_EQ(initialize("sea", 2, sea), std::nullopt);

    ScriptedOperator op;
    // A new market starts in firm 1's folder, which then takes firm 1 without
    // a second question; firm 2's folder is not used.
    op.confirmations = {true, false};
    EXPECT_EQ(initialize("bay", 2, op), (Ending{"This disk holds firm 2 of market sea. It is the folder of firm 2",
                                                "a:firmfile", "class/firm2/firmfile"}));

    const std::vector<OperatorEvent> questions = {
        Question("class/firm1 holds firm 1 of market sea. Start a new market on it?", "New market", "Stop"),
        Question("This disk holds firm 2 of market sea. Use the folder class/firm2 for firm 2 all the same?", "Use it",
                 "Stop"),
    };
    EXPECT_EQ(Questions(op), questions);
    EXPECT_EQ(memory.file("class/firm1/parameters"), "bay\r\n2\r\n");
    EXPECT_EQ(memory.file("class/firm1/firmfile"), "bay21");
    EXPECT_EQ(memory.file("class/firm2/firmfile"), "sea22");
}

// A folder that holds the due firm of an earlier market of the same name is
// asked about as firm 1's is; "Stop" ends the command there, since no other
// folder can be put in.
TEST_F(FolderDriveTest, InitializeOverAMarketOfTheSameNameAsksWhereAFolderWouldChange)
{
    struct Case {
        const char* name;
        int earlierFirms;                // of the earlier market "sea"
        std::string firm2Result;         // firm 2's result file before the command; empty: as initialized
        std::deque<bool> answers;        // to firm 1's question, then firm 2's
        std::vector<OperatorEvent> asks; // the questions
        std::optional<Ending> ending;
        bool firm2Written;
    };
    const OperatorEvent firm1 =
        Question("class/firm1 holds firm 1 of market sea. Start a new market on it?", "New market", "Stop");
    const OperatorEvent firm2 =
        Question("class/firm2 holds firm 2 of market sea. Start a new market on it?", "New market", "Stop");
    const Ending stopped{"Stopped by the operator. Firm 1 is initialized; firm 2 is not.", {}, {}};
    const Case cases[] = {
        {"a round's results, given to the new market", 2, "round 1\r\n", {true, true}, {firm1, firm2}, {}, true},
        {"a round's results, stopped", 2, "round 1\r\n", {true, false}, {firm1, firm2}, stopped, false},
        {"another number of firms", 3, "", {true, true}, {firm1, firm2}, {}, true},
        {"what the command writes already", 2, "", {true}, {firm1}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory.files.clear();
        ScriptedOperator sea;
        ASSERT_EQ(initialize("sea", c.earlierFirms, sea), std::nullopt);
        if (!c.firm2Result.empty())
            memory.setFile("class/firm2/resultfile2", c.firm2Result);
        const std::optional<std::string> firmFile = memory.file("class/firm2/firmfile");
        const std::optional<std::string> result = memory.file("class/firm2/resultfile2");

        ScriptedOperator op;
        op.confirmations = c.answers;
        EXPECT_EQ(initialize("sea", 2, op), c.ending);

        EXPECT_EQ(Questions(op), c.asks);
        EXPECT_TRUE(op.confirmations.empty());
        EXPECT_EQ(memory.file("class/firm1/firmfile"), "sea21");
        if (c.firm2Written) {
            EXPECT_EQ(memory.file("class/firm2/firmfile"), "sea22");
            EXPECT_EQ(memory.file("class/firm2/resultfile2"), OpeningBalanceSection);
        } else {
            EXPECT_EQ(memory.file("class/firm2/firmfile"), firmFile);
            EXPECT_EQ(memory.file("class/firm2/resultfile2"), result);
        }
    }
}

TEST_F(FolderDriveTest, AFileInAFoldersPlaceIsNoDiskAndStays)
{
    memory.setFile("class/firm2", "notes");
    ScriptedOperator op;
    EXPECT_EQ(initialize("bay", 3, op), (Ending{"No disk in drive a:", "", "class/firm2"}));
    EXPECT_EQ(memory.file("class/firm2"), "notes");
    EXPECT_EQ(memory.file("class/firm1/firmfile"), "bay31");
    EXPECT_FALSE(memory.directories.contains("class/firm3"));
}

// The disks the record's choice of the market in play reads: firm 1's folder
// alone, which holds the parameters file, and nothing where it is no folder;
// never the state's disk directory, which is not drive a: here.
TEST_F(FolderDriveTest, OnlyFirm1sFolderIsADiskInTheDrive)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::vector<std::string> folders;
    };
    const Case cases[] = {
        {"a folder",
         [&] {
             memory.addDirectory("class/firm1");
             memory.setFile("class/firm1/firmfile", "bay21");
         },
         {"class/firm1"}},
        {"missing", [] {}, {}},
        {"a file in its place", [&] { memory.setFile("class/firm1", "bay21"); }, {}},
    };
    memory.addDirectory("unused");
    memory.setFile("unused/firmfile", "bay21");
    memory.addDirectory("class/firm2");
    memory.setFile("class/firm2/firmfile", "bay22");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memory.removeDirectory("class/firm1");
        memory.files.erase("class/firm1");
        c.prepare();
        std::vector<std::string> read;
        for (const DiskHolding& disk : DisksInDrive(state, memory))
            read.push_back(disk.folder);
        EXPECT_EQ(read, c.folders);
    }
}

// A student on another computer sees a result file whole once its notice is
// dismissed: each is synced, put in place, and its folder synced, before the
// next notice; a folder Initialize makes is synced into the shared folder.
TEST(FolderDriveSyncs, EachResultFileThenItsFolder)
{
    MemoryFileSystem memory;
    memory.addDirectory("class");
    FailingFileSystem counted(memory);
    GameState state(counted, "unused");
    FolderDrive drive(counted, "class", "firm{N}");
    state.useDrive(drive);

    ScriptedOperator init({"bay", "3"});
    InitializeMarket(state, init);
    // The parameters file, and per firm its firm file, its result file and
    // the balance file: each synced and then its folder; and each folder made.
    EXPECT_EQ(counted.calls(SysCall::Sync), 2 + 3 * 3 * 2 + 3);
    EXPECT_EQ(counted.calls(SysCall::MakeDirectory), 3);

    counted.resetCounts();
    std::vector<int> syncsAtNotices;
    ScriptedOperator op;
    op.onNotice = [&](const std::string&) { syncsAtNotices.push_back(counted.calls(SysCall::Sync)); };
    FixedSeedRandom random(1987);
    ReadStudentsDisks(state, op, random);
    // Notices: the opening one, three of decisions, then before each result
    // file and after the last: two syncs per result file, none before.
    EXPECT_EQ(syncsAtNotices, (std::vector<int>{0, 0, 0, 0, 0, 2, 4, 6}));
    EXPECT_EQ(counted.calls(SysCall::MakeDirectory), 0);
    EXPECT_EQ(memory.openDescriptors(), 0);
}

} // namespace

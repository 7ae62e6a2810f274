// The "Initialize" command: the operator's boxes and notices, the typed number
// of firms, the parameters file and every firm's disk, and where a failure
// leaves them.
#include "game/initialization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/command_failure.h"
#include "game/state.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/failure_text.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_operator.h"
#include "tests/support/working_directory_guard.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const OperatorEvent StartNotice = Notice("initialize the game");
const OperatorEvent NameBox = Ask("what market do you want to initialize?", "name", "market");
const OperatorEvent CountBox = Ask("how many firms are there in this market?", "number", "number");
const OperatorEvent DiskNotice = Notice("please insert a disk with enough space");
const OperatorEvent EndNotice = Notice("Now press the button read students disk");

OperatorEvent FirmNotice(int firm)
{
    return Notice("I am initializing students firm " + std::to_string(firm) + " now");
}

// The notices and boxes of a run that prepares firms 1 to count.
std::vector<OperatorEvent> CompleteRun(int count)
{
    std::vector<OperatorEvent> events = {StartNotice, NameBox, CountBox, DiskNotice};
    for (int firm = 1; firm <= count; ++firm)
        events.push_back(FirmNotice(firm));
    events.push_back(EndNotice);
    return events;
}

// The names of the files in a directory, sorted.
std::vector<std::string> FilesIn(const fs::path& directory)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class InitializationTest : public ::testing::Test {
protected:
    InitializationTest()
    {
        scratch.makeDirectory("disk");
        // What an earlier command left: nothing of it may change unless the
        // command says so.
        state.firmCount = 7;
        state.currentFirm = 5;
        state.balance.entry(BalanceEntry::Buildings) = -1;
    }

    fs::path root() const { return scratch.path(); }
    std::string onDisk(const std::string& name) const { return ReadFileBytes((disk / name).string()); }

    ScratchDirectory scratch;
    WorkingDirectoryGuard workingDirectory{scratch.path()};
    fs::path disk = fs::path(scratch.path()) / "disk";
    FailingFileSystem system;
    GameState state{system, disk.string()};
};

TEST_F(InitializationTest, ThreeFirmsEachOnItsOwnDisk)
{
    // Cancel on the name box keeps the default name.
    ScriptedOperator op({std::nullopt, "3"});
    for (const char* name : {"disk1", "disk2", "disk3"})
        fs::create_directory(root() / name);
    // The operator swaps in firm n's disk before dismissing firm n's notice.
    op.onNotice = [&](const std::string& notice) {
        for (int firm = 1; firm <= 3; ++firm)
            if (notice == FirmNotice(firm).text)
                state.files.setDiskDirectory((root() / ("disk" + std::to_string(firm))).string());
    };

    InitializeMarket(state, op);

    EXPECT_EQ(op.events, CompleteRun(3));
    EXPECT_EQ(FilesIn(disk), std::vector<std::string>{"parameters"});
    EXPECT_EQ(onDisk("parameters"), "market\r\n3\r\n");
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE("firm " + std::to_string(firm));
        const fs::path firmDisk = root() / ("disk" + std::to_string(firm));
        const std::string resultName = "resultfile" + std::to_string(firm);
        EXPECT_EQ(FilesIn(firmDisk), (std::vector<std::string>{"firmfile", resultName}));
        EXPECT_EQ(ReadFileBytes((firmDisk / "firmfile").string()), "market3" + std::to_string(firm));
        EXPECT_EQ(ReadFileBytes((firmDisk / resultName).string()), OpeningBalanceSection);
    }
    EXPECT_EQ(ReadFileBytes((root() / "balancefile").string()), OpeningBalanceFile);

    EXPECT_EQ(state.marketName, "market");
    EXPECT_EQ(state.firmCount, 3);
    EXPECT_EQ(state.balance.entry(BalanceEntry::Buildings), 5000000);
    EXPECT_EQ(state.balance.entry(BalanceEntry::TotalLiabilities), 5500000);
    EXPECT_EQ(state.currentFirm, 5);
    for (const TextFileHandle* handle : {&state.parametersFile, &state.firmFile, &state.resultFile, &state.balanceFile})
        EXPECT_FALSE(handle->isOpen());
}

TEST_F(InitializationTest, OnOneDiskTheResultFilesAccumulateAndTheLastFirmFileStays)
{
    ScriptedOperator op({"market", "3"});

    InitializeMarket(state, op);

    EXPECT_EQ(FilesIn(disk),
              (std::vector<std::string>{"firmfile", "parameters", "resultfile1", "resultfile2", "resultfile3"}));
    EXPECT_EQ(onDisk("firmfile"), "market33");
    EXPECT_EQ(onDisk("resultfile1"), OpeningBalanceSection);
    EXPECT_EQ(onDisk("resultfile3"), OpeningBalanceSection);
}

TEST_F(InitializationTest, TheNameIsKeptAsTyped)
{
    struct NameCase {
        std::string typed;
        std::string parameters;
        std::string firmFile; // of firm 2, the last one
    };
    const NameCase cases[] = {
        {"", "\r\n2\r\n", "22"},
        {"  Grand Hotel  ", "  Grand Hotel  \r\n2\r\n", "  Grand Hotel  22"},
        // Control characters other than CR, LF and NUL, DEL and Latin-1 letters
        // are the operator's to choose.
        {"\tH\x01\x1b\x7f\xe9", "\tH\x01\x1b\x7f\xe9\r\n2\r\n",
         "\tH\x01\x1b\x7f\xe9"
         "22"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        ScriptedOperator op({c.typed, "2"});

        InitializeMarket(state, op);

        EXPECT_EQ(state.marketName, c.typed);
        EXPECT_EQ(onDisk("parameters"), c.parameters);
        EXPECT_EQ(onDisk("firmfile"), c.firmFile);
    }
}

TEST_F(InitializationTest, TypedNumbersThatGiveFirms)
{
    struct CountCase {
        std::string typed;
        int firms;
    };
    const CountCase cases[] = {{" 4", 4}, {"+4", 4}, {"   +4", 4}, {"1", 1}, {"10", 10}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        ScriptedOperator op({"x", c.typed});

        InitializeMarket(state, op);

        EXPECT_EQ(state.firmCount, c.firms);
        EXPECT_EQ(op.events, CompleteRun(c.firms));
        EXPECT_EQ(onDisk("parameters"), "x\r\n" + std::to_string(c.firms) + "\r\n");
        EXPECT_EQ(onDisk("firmfile"), "x" + std::to_string(c.firms) + std::to_string(c.firms));
        EXPECT_EQ(onDisk("resultfile" + std::to_string(c.firms)), OpeningBalanceSection);
    }
}

TEST_F(InitializationTest, TypedNumbersThatAreRefusedWriteNothing)
{
    struct RefusedCase {
        std::optional<std::string> typed; // nullopt: Cancel keeps the default text
        std::string failure;
    };
    const RefusedCase cases[] = {
        {"4 ", "'4 ' is not a valid integer value"},
        {"four", "'four' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"-", "'-' is not a valid integer value"},
        {" ", "' ' is not a valid integer value"},
        {"\t4", "'\t4' is not a valid integer value"},
        {"0x4", "'0x4' is not a valid integer value"},
        {"2147483648", "'2147483648' is not a valid integer value"},
        // The text keeps every byte of what was typed, a NUL included.
        {"3\0"s, "'3\0' is not a valid integer value"s},
        {std::nullopt, "'number' is not a valid integer value"},
        {"11", "11 firms are too many: a market has at most 10"},
        {"12", "12 firms are too many: a market has at most 10"},
        {"2147483647", "2147483647 firms are too many: a market has at most 10"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE("'" + c.typed.value_or("(Cancel)") + "'");
        ScriptedOperator op({"newname", c.typed});

        EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }), c.failure);

        EXPECT_EQ(op.events, (std::vector<OperatorEvent>{StartNotice, NameBox, CountBox}));
        EXPECT_EQ(state.marketName, "newname");
        EXPECT_EQ(state.firmCount, 7);
        EXPECT_TRUE(FilesIn(disk).empty());
        EXPECT_EQ(FilesIn(root()), std::vector<std::string>{"disk"});
    }
}

// The name goes into line 1 of the parameters file, which the round reads up
// to the first CR: after "ab" CR "7" a 2-firm market would play 7 firms.
TEST_F(InitializationTest, ANameWithACrAnLfOrANulIsRefusedBeforeAnythingIsWritten)
{
    state.marketName = "previous";
    for (const std::string& typed : {"ab\r7"s, "ab\rcd"s, "a\nb"s, "\r"s, "ab\r\n"s, "3\0"s, "\0"s}) {
        SCOPED_TRACE(::testing::PrintToString(typed));
        ScriptedOperator op({typed, "2"});

        EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }),
                  "A market name cannot contain a CR, an LF or a NUL character");

        EXPECT_EQ(op.events, (std::vector<OperatorEvent>{StartNotice, NameBox}));
        EXPECT_EQ(state.marketName, "previous");
        EXPECT_EQ(state.firmCount, 7);
        EXPECT_TRUE(FilesIn(disk).empty());
        EXPECT_EQ(FilesIn(root()), std::vector<std::string>{"disk"});
    }
}

TEST_F(InitializationTest, NoFirmForACountOfZeroOrLess)
{
    for (const std::string typed : {"0", "-3", "-2147483648"}) {
        SCOPED_TRACE(typed);
        ScriptedOperator op({"market", typed});

        InitializeMarket(state, op);

        EXPECT_EQ(op.events, CompleteRun(0));
        EXPECT_EQ(state.firmCount, std::stoi(typed));
        EXPECT_EQ(FilesIn(disk), std::vector<std::string>{"parameters"});
        EXPECT_EQ(onDisk("parameters"), "market\r\n" + typed + "\r\n");
        EXPECT_EQ(FilesIn(root()), std::vector<std::string>{"disk"});
        EXPECT_EQ(state.balance.entry(BalanceEntry::Buildings), -1);
    }
}

TEST_F(InitializationTest, NoDiskWhenTheParametersAreWritten)
{
    ScriptedOperator op({"market", "3"});
    op.onNotice = [&](const std::string& notice) {
        if (notice == DiskNotice.text)
            state.files.setDiskDirectory((root() / "no such disk").string());
    };

    EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }), "Invalid filename");

    EXPECT_EQ(op.events, (std::vector<OperatorEvent>{StartNotice, NameBox, CountBox, DiskNotice}));
    EXPECT_EQ(state.marketName, "market");
    EXPECT_EQ(state.firmCount, 3);
    EXPECT_EQ(FilesIn(root()), std::vector<std::string>{"disk"});
}

TEST_F(InitializationTest, TheDiskPulledBeforeTheSecondFirmKeepsTheFirstFirmsFiles)
{
    ScriptedOperator op({"market", "3"});
    op.onNotice = [&](const std::string& notice) {
        if (notice == FirmNotice(2).text)
            state.files.setDiskDirectory((root() / "no such disk").string());
    };

    EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }), "Invalid filename");

    EXPECT_EQ(op.events,
              (std::vector<OperatorEvent>{StartNotice, NameBox, CountBox, DiskNotice, FirmNotice(1), FirmNotice(2)}));
    EXPECT_EQ(FilesIn(disk), (std::vector<std::string>{"firmfile", "parameters", "resultfile1"}));
    EXPECT_EQ(onDisk("parameters"), "market\r\n3\r\n");
    EXPECT_EQ(onDisk("firmfile"), "market31");
    EXPECT_EQ(onDisk("resultfile1"), OpeningBalanceSection);
}

// Failures while firm 1 is prepared, on a disk and in a working directory that
// hold the files of an earlier market. After firm 1's notice the calls come in
// the command's order: the firm file's look and the creation of its
// replacement (the second open), the same for the result file (the fourth),
// then the balance file's; the writes (each file is small enough for one) of
// the balance file, the firm file and the result file at their closes. A file
// is replaced only at its close, so each failure leaves the earlier market's
// files that were not yet closed exactly as they were.
TEST_F(InitializationTest, AFailureWhileTheFirstFirmIsPreparedKeepsTheOldFilesNotYetClosed)
{
    const std::string oldFirmFile = "oldmarket21";
    const std::string oldResults = "old results\r\n";
    const std::string oldBalance = "old balance\r\n";
    struct FailureCase {
        const char* name;
        SysCall call;
        int number;
        std::string firmFile;
        std::string resultFile;
        std::string balanceFile;
    };
    const FailureCase cases[] = {
        {"the firm file's replacement cannot be created", SysCall::Open, 2, oldFirmFile, oldResults, oldBalance},
        {"the result file's replacement cannot be created", SysCall::Open, 4, oldFirmFile, oldResults, oldBalance},
        {"the balance file cannot be written", SysCall::Write, 1, oldFirmFile, oldResults, oldBalance},
        {"the firm file cannot be written", SysCall::Write, 2, oldFirmFile, oldResults, OpeningBalanceFile},
        {"the result file cannot be written", SysCall::Write, 3, "market31", oldResults, OpeningBalanceFile},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory each;
        WorkingDirectoryGuard inEach{each.path()};
        const fs::path eachDisk = each.makeDirectory("disk");
        WriteFileBytes((eachDisk / "firmfile").string(), oldFirmFile);
        WriteFileBytes((eachDisk / "resultfile1").string(), oldResults);
        WriteFileBytes((fs::path(each.path()) / "balancefile").string(), oldBalance);
        state.files.setDiskDirectory(eachDisk.string());
        ScriptedOperator op({"market", "3"});
        op.onNotice = [&](const std::string& notice) {
            if (notice != FirmNotice(1).text)
                return;
            system.resetCounts();
            system.failCall(c.call, c.number, ENOSPC);
        };

        EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }), "I/O error " + std::to_string(ENOSPC));

        system.clearFailures();
        // As after every failed command: what it left open is given up.
        state.abandonOpenFiles();
        EXPECT_EQ(op.events, (std::vector<OperatorEvent>{StartNotice, NameBox, CountBox, DiskNotice, FirmNotice(1)}));
        EXPECT_EQ(FilesIn(eachDisk), (std::vector<std::string>{"firmfile", "parameters", "resultfile1"}));
        EXPECT_EQ(ReadFileBytes((eachDisk / "parameters").string()), "market\r\n3\r\n");
        EXPECT_EQ(ReadFileBytes((eachDisk / "firmfile").string()), c.firmFile);
        EXPECT_EQ(ReadFileBytes((eachDisk / "resultfile1").string()), c.resultFile);
        EXPECT_EQ(FilesIn(each.path()), (std::vector<std::string>{"balancefile", "disk"}));
        EXPECT_EQ(ReadFileBytes((fs::path(each.path()) / "balancefile").string()), c.balanceFile);
    }
}

// Drive a: as the stick in the computer.
class StickInitializationTest : public InitializationTest {
protected:
    StickInitializationTest() { state.useDrive(drive); }

    void swap(const std::string& out, const std::string& in)
    {
        volumes.pull(out);
        volumes.plug(in);
    }

    std::string stick1 = scratch.makeDirectory("s1");
    std::string stick2 = scratch.makeDirectory("s2");
    FakeVolumes volumes;
    RemovableDrive drive{volumes, system, ""};
};

TEST_F(StickInitializationTest, EachFirmOnTheStickPutInDuringItsNotice)
{
    ScriptedOperator op({"Bay", "2"});
    op.onNotice = [&](const std::string& notice) {
        if (notice == DiskNotice.text)
            volumes.plug(stick1);
        // Firm 2's stick goes in beside firm 1's: the one put in last is meant.
        if (notice == FirmNotice(2).text)
            volumes.plug(stick2);
    };

    InitializeMarket(state, op);

    EXPECT_EQ(op.events, CompleteRun(2));
    EXPECT_EQ(FilesIn(stick1), (std::vector<std::string>{"firmfile", "parameters", "resultfile1"}));
    EXPECT_EQ(FilesIn(stick2), (std::vector<std::string>{"firmfile", "resultfile2"}));
    EXPECT_EQ(ReadFileBytes(stick1 + "/parameters"), "Bay\r\n2\r\n");
    EXPECT_EQ(ReadFileBytes(stick1 + "/firmfile"), "Bay21");
    EXPECT_EQ(ReadFileBytes(stick2 + "/firmfile"), "Bay22");
    EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), OpeningBalanceSection);
    EXPECT_EQ(FilesIn(disk), std::vector<std::string>{});
}

TEST_F(StickInitializationTest, AStickThatHoldsAClassIsQueried)
{
    struct Case {
        const char* name;
        std::string oldFirmFile;           // on the one stick before the command
        std::deque<DiskWaitEnd> waits;     // what the operator does at each wait, in turn
        std::deque<bool> answers;          // to the questions, in turn
        std::vector<OperatorEvent> events; // from the notice that asks for a disk on
        std::string failure;
        std::string firmFileAfter;
        bool parametersWritten;
    };
    const auto newMarket = [](const std::string& held) {
        return Question("s1 holds " + held + ". Start a new market on it?", "New market", "Stop");
    };
    // Firm 1 is on the stick by then: Cancel would ask before it stops.
    const OperatorEvent firmJustWritten = Wait("This disk holds firm 1 of market Bay. Insert the disk of firm 2.", true,
                                               "Firm 1 is initialized; firm 2 is not.");
    const OperatorEvent putFirm2On =
        Question("s1 holds firm 1 of Bay. Put firm 2's files on it, so that it holds firm 2 from now on?", "Use it",
                 "Keep waiting");
    const Case cases[] = {
        // One stick for the whole market: each firm after the first is asked for.
        {"no firm file",
         "",
         {DiskWaitEnd::UseThisDisk},
         {true},
         {DiskNotice, FirmNotice(1), FirmNotice(2), firmJustWritten, putFirm2On, EndNotice},
         "(no failure)",
         "Bay22",
         true},
        {"an earlier run of the same market",
         "Bay22",
         {DiskWaitEnd::UseThisDisk},
         {true, true},
         {DiskNotice, newMarket("firm 2 of market Bay"), FirmNotice(1), FirmNotice(2), firmJustWritten, putFirm2On,
          EndNotice},
         "(no failure)",
         "Bay22",
         true},
        // Given to the new market, it takes firm 1 without a second question.
        {"another market",
         "Sea11",
         {DiskWaitEnd::UseThisDisk},
         {true, true},
         {DiskNotice, newMarket("firm 1 of market Sea"), FirmNotice(1), FirmNotice(2), firmJustWritten, putFirm2On,
          EndNotice},
         "(no failure)",
         "Bay22",
         true},
        {"another market, stopped before anything is written",
         "Sea11",
         {},
         {false},
         {DiskNotice, newMarket("firm 1 of market Sea")},
         "s1 holds firm 1 of market Sea: nothing was written",
         "Sea11",
         false},
        {"the firm just written, kept waiting, then stopped",
         "",
         {DiskWaitEnd::UseThisDisk, DiskWaitEnd::Cancelled},
         {false},
         {DiskNotice, FirmNotice(1), FirmNotice(2), firmJustWritten, putFirm2On, firmJustWritten},
         "Stopped by the operator. Firm 1 is initialized; firm 2 is not.",
         "Bay21",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(stick1);
        fs::create_directory(stick1);
        if (!c.oldFirmFile.empty())
            WriteFileBytes(stick1 + "/firmfile", c.oldFirmFile);
        volumes.volumes.clear();
        volumes.plug(stick1);
        ScriptedOperator op({"Bay", "2"});
        op.waitEnds = c.waits;
        op.confirmations = c.answers;

        EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }), c.failure);

        std::vector<OperatorEvent> events = {StartNotice, NameBox, CountBox};
        events.insert(events.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(op.events, events);
        EXPECT_TRUE(op.confirmations.empty());
        EXPECT_EQ(ReadFileBytes(stick1 + "/firmfile"), c.firmFileAfter);
        EXPECT_EQ(fs::exists(stick1 + "/parameters"), c.parametersWritten);
        state.abandonOpenFiles();
    }
}

// Firm 2's stick holds firm 2 of a market of the same name: its class would
// lose its results, or a stick that was never this market's would join it,
// so it is asked about as firm 1's stick is, "Keep waiting" first. A stick
// that holds what the command writes already loses nothing.
TEST_F(StickInitializationTest, AStickOfTheDueFirmOfAMarketOfTheSameNameIsQueried)
{
    struct Case {
        const char* name;
        std::string firmFile;              // on firm 2's stick before the command
        std::string resultFile;            // its resultfile2; empty: none
        std::deque<DiskWaitEnd> waits;     // what the operator does at each wait, in turn
        bool freshStickAtWait;             // otherwise a wait that is not ended gets firm 2's stick again
        std::deque<bool> answers;          // to the questions, in turn
        std::vector<OperatorEvent> events; // after firm 2's notice
        std::string failure;
        const char* written; // the stick that got firm 2's files: "s2", "s3" or none
    };
    const std::string round = "round 3 of the other class\r\n";
    const OperatorEvent asked =
        Question("s2 holds firm 2 of market Bay. Start a new market on it?", "New market", "Keep waiting");
    const OperatorEvent held = Wait("This disk holds firm 2 of another market named Bay. Insert the disk of firm 2.",
                                    true, "Firm 1 is initialized; firm 2 is not.");
    const Case cases[] = {
        {"a round's results, given to the new market", "Bay22", round, {}, false, {true}, {asked, EndNotice}, "", "s2"},
        {"a round's results, kept; another stick put in",
         "Bay22",
         round,
         {},
         true,
         {false},
         {asked, held, EndNotice},
         "",
         "s3"},
        {"kept, then used all the same",
         "Bay22",
         round,
         {DiskWaitEnd::UseThisDisk},
         false,
         {false, true},
         {asked, held, asked, EndNotice},
         "",
         "s2"},
        {"kept, then stopped",
         "Bay22",
         round,
         {DiskWaitEnd::Cancelled},
         false,
         {false},
         {asked, held},
         "Stopped by the operator. Firm 1 is initialized; firm 2 is not.",
         nullptr},
        {"another number of firms", "Bay32", OpeningBalanceSection, {}, false, {true}, {asked, EndNotice}, "", "s2"},
        {"what the command writes already", "Bay22", OpeningBalanceSection, {}, false, {}, {EndNotice}, "", "s2"},
    };
    const std::string stick3 = scratch.makeDirectory("s3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& stick : {stick1, stick2, stick3}) {
            fs::remove_all(stick);
            fs::create_directory(stick);
        }
        WriteFileBytes(stick2 + "/firmfile", c.firmFile);
        if (!c.resultFile.empty())
            WriteFileBytes(stick2 + "/resultfile2", c.resultFile);
        volumes.volumes.clear();
        volumes.plug(stick1);
        ScriptedOperator op({"Bay", "2"});
        op.onNotice = [&](const std::string& notice) {
            if (notice == FirmNotice(2).text)
                swap(stick1, stick2);
        };
        op.waitEnds = c.waits;
        op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
            if (c.freshStickAtWait)
                swap(stick2, stick3);
            return std::nullopt;
        };
        op.confirmations = c.answers;

        EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }), c.failure.empty() ? "(no failure)" : c.failure);

        std::vector<OperatorEvent> events = {StartNotice, NameBox, CountBox, DiskNotice, FirmNotice(1), FirmNotice(2)};
        events.insert(events.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(op.events, events);
        EXPECT_TRUE(op.confirmations.empty());
        EXPECT_EQ(ReadFileBytes(stick1 + "/firmfile"), "Bay21");
        const std::string written = c.written != nullptr ? c.written : "";
        if (written == "s2") {
            EXPECT_EQ(ReadFileBytes(stick2 + "/firmfile"), "Bay22");
            EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), OpeningBalanceSection);
        } else {
            EXPECT_EQ(ReadFileBytes(stick2 + "/firmfile"), c.firmFile);
            EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), c.resultFile);
        }
        if (written == "s3") {
            EXPECT_EQ(FilesIn(stick3), (std::vector<std::string>{"firmfile", "resultfile2"}));
            EXPECT_EQ(ReadFileBytes(stick3 + "/resultfile2"), OpeningBalanceSection);
        } else {
            EXPECT_EQ(FilesIn(stick3), std::vector<std::string>{});
        }
        state.abandonOpenFiles();
    }
}

// Several sticks are in at the notice that asks for a disk: the one that
// holds firm 1 takes the parameters file, wherever it sits among the others.
TEST_F(StickInitializationTest, TheParametersGoOnTheStickThatHoldsFirm1)
{
    const std::string stick3 = scratch.makeDirectory("s3");
    WriteFileBytes(stick1 + "/firmfile", "Sea22");
    WriteFileBytes(stick2 + "/firmfile", "Sea21");
    volumes.plug(stick1);
    volumes.plug(stick2);
    volumes.plug(stick3);
    ScriptedOperator op({"Bay", "1"});
    op.confirmations = {true};

    InitializeMarket(state, op);

    EXPECT_EQ(op.events[4], Question("s2 holds firm 1 of market Sea. Start a new market on it?", "New market", "Stop"));
    EXPECT_EQ(ReadFileBytes(stick2 + "/parameters"), "Bay\r\n1\r\n");
    EXPECT_EQ(ReadFileBytes(stick2 + "/firmfile"), "Bay11");
    EXPECT_FALSE(fs::exists(stick1 + "/parameters"));
    EXPECT_FALSE(fs::exists(stick3 + "/parameters"));
}

// With no stick in, the wait says where the parameters file goes.
TEST_F(StickInitializationTest, TheWaitForTheParametersNamesFirm1)
{
    ScriptedOperator op({"Bay", "1"});
    op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        volumes.plug(stick1);
        return std::nullopt;
    };
    InitializeMarket(state, op);
    EXPECT_EQ(op.events[4], Wait("Insert the disk of firm 1, which will hold the parameters file."));
    EXPECT_EQ(ReadFileBytes(stick1 + "/parameters"), "Bay\r\n1\r\n");
}

// Two firms are on their sticks when the third one's wait is cancelled: the
// stop question names them before the command stops.
TEST_F(StickInitializationTest, CancelAfterAFirmAsksBeforeItStops)
{
    ScriptedOperator op({"Bay", "3"});
    op.onNotice = [&](const std::string& notice) {
        if (notice == DiskNotice.text)
            volumes.plug(stick1);
        if (notice == FirmNotice(2).text)
            swap(stick1, stick2);
    };
    op.onWait = [](const std::string&) { return DiskWaitEnd::Cancelled; };

    EXPECT_EQ(FailureText([&] { InitializeMarket(state, op); }),
              "Stopped by the operator. Firms 1 and 2 are initialized; firm 3 is not.");

    EXPECT_EQ(op.events, (std::vector<OperatorEvent>{
                             StartNotice, NameBox, CountBox, DiskNotice, FirmNotice(1), FirmNotice(2), FirmNotice(3),
                             Wait("This disk holds firm 2 of market Bay. Insert the disk of firm 3.", true,
                                  "Firms 1 and 2 are initialized; firm 3 is not.")}));
    EXPECT_EQ(op.stopQuestions, 1);
    EXPECT_EQ(ReadFileBytes(stick2 + "/firmfile"), "Bay32");
    state.abandonOpenFiles();
}

} // namespace

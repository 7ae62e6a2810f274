// The balance sheet: the opening balance and its balance file, the BALANCE
// section of a result file, and reading the balance file back.
#include "game/balance_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "game/files/command_failure.h"
#include "game/state.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/failure_text.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/working_directory_guard.h"

namespace {

namespace fs = std::filesystem;

using Entries = std::array<std::int32_t, BalanceEntryCount>;

// Index 0 holds entry 1, so these are entries 1 to 8 in order. Both sides balance: entries 1 to 3
// give 5000000 + 200000 + 300000 = 5500000, which is entry 7, and entries 4 to 6 give 500000 +
// 5000000 + 0 = 5500000, which is entry 8.
const Entries OpeningEntries = {5000000, 200000, 300000, 500000, 5000000, 0, 5500000, 5500000};

// The BALANCE section of a balance of 1 to 8, as a result file shows it.
const std::string OneToEightSection = SeparatorBytes + "*          BALANCE                *\r\n" + SeparatorBytes +
                                      "buildings 1\r\ncash and bank 2\r\ndebts 3\r\ntotal 7\r\n" + SeparatorBytes +
                                      "shares 4\r\ndebts 5\r\nreserve 6\r\ntotal 8\r\n";

// Copies the balance into an array so that one EXPECT_EQ compares all the entries. Entries count
// from 1 and the array from 0, hence the shift by one.
Entries EntriesOf(const GameState& state)
{
    Entries entries{};
    for (int number = 1; number <= BalanceEntryCount; ++number)
        entries[number - 1] = state.balance.entry(number);
    return entries;
}

// The reverse of EntriesOf: assigns through entry(), with the same shift, so index 0 goes to entry
// 1.
void SetEntries(GameState& state, const Entries& entries)
{
    for (int number = 1; number <= BalanceEntryCount; ++number)
        state.balance.entry(number) = entries[number - 1];
}

// What a balance holds before a read: a value in every entry that no fixture
// file holds, so an entry the read did not set shows.
const Entries Untouched = {-11, -12, -13, -14, -15, -16, -17, -18};

// The balance file lies directly in the scratch directory, the result file in its folder "disk",
// and each has its own reader below. Members are built in the order written and destroyed in
// reverse: the guard and the disk path need scratch, and state needs system and disk, so the order
// must stay.
class BalanceSheetTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the folder appears only once state exists.
    // Building disk and state needs its path alone.
    BalanceSheetTest() { scratch.makeDirectory("disk"); }

    ScratchDirectory scratch;
    WorkingDirectoryGuard workingDirectory{scratch.path()};
    fs::path disk = fs::path(scratch.path()) / "disk";
    FailingFileSystem system;
    GameState state{system, disk.string()};

    std::string balanceFile() const { return ReadFileBytes((fs::path(scratch.path()) / "balancefile").string()); }
    std::string resultFile() const { return ReadFileBytes((disk / "resultfile1").string()); }
};

TEST_F(BalanceSheetTest, OpeningBalanceWritesTheBalanceFileAndTheSection)
{
    // A longer file from an earlier run must not leave a tail behind.
    WriteFileBytes((fs::path(scratch.path()) / "balancefile").string(), std::string(200, '7') + "\r\n");
    // Drive a: stands for the disk folder, so this file is the one resultFile() reads.
    state.resultFile.CreateForWriting("a:resultfile1");
    state.files.CheckIo();

    SetOpeningBalance(state);

    EXPECT_EQ(EntriesOf(state), OpeningEntries);
    // The balance file is closed by the call, while the result file stays open for whatever the
    // caller writes next. The test therefore closes it itself before comparing bytes.
    EXPECT_FALSE(state.balanceFile.isOpen());
    ASSERT_TRUE(state.resultFile.isOpen());
    state.resultFile.Close();
    state.files.CheckIo();
    EXPECT_EQ(balanceFile(), OpeningBalanceFile);
    EXPECT_EQ(resultFile(), OpeningBalanceSection);
}

TEST_F(BalanceSheetTest, ABalanceFileThatCannotBeWrittenEndsBeforeTheSection)
{
    struct FailureCase {
        const char* name;
        SysCall call;
        int error;
        std::string failure;
    };
    // EACCES has a text of its own, while the other two fall back to the error's number. The first
    // two cases refuse the creation; the third lets it pass and fails the first write.
    const FailureCase cases[] = {
        {"creation refused", SysCall::Open, EACCES, "File access denied"},
        {"read-only file system", SysCall::Open, EROFS, "I/O error " + std::to_string(EROFS)},
        {"full disk at the close", SysCall::Write, ENOSPC, "I/O error " + std::to_string(ENOSPC)},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        state.resultFile.CreateForWriting("a:resultfile1");
        state.files.CheckIo();
        // The result file is open, so the balance file's calls come next.
        system.resetCounts();
        // The 1 means the first such call since the counts were reset. Without that reset, the
        // calls made for the result file would count too.
        system.failCall(c.call, 1, c.error);

        EXPECT_EQ(FailureText([&] { SetOpeningBalance(state); }), c.failure);

        // Cleared before the result file is closed, so that the planned failure cannot hit that
        // file instead.
        system.clearFailures();
        state.resultFile.Close();
        state.files.CheckIo();
        // An empty result file shows that the balance file comes first and that its failure stops
        // the section from being started.
        EXPECT_EQ(resultFile(), "");
    }
}

TEST_F(BalanceSheetTest, SectionShowsTheTotalsAsHeldAndStartsAtTheFilesEnd)
{
    // The totals are shown as held, not recomputed: 7 and 8 are no sums here.
    SetEntries(state, {1, 2, 3, 4, 5, 6, 7, 8});
    state.resultFile.CreateForWriting("a:resultfile1");
    // A line already in the file must stay in front of the section, not be overwritten by it.
    state.resultFile.WriteText("income");
    state.resultFile.EndLine();
    state.files.CheckIo();

    WriteBalanceSection(state);

    state.resultFile.Close();
    state.files.CheckIo();
    EXPECT_EQ(resultFile(), "income\r\n" + OneToEightSection);
}

struct ReadCase {
    const char* name;
    std::string file;
    Entries expected;
};

TEST_F(BalanceSheetTest, ReadsTheEightNumbersOfTheBalanceFile)
{
    // The cases fix the reading rules: blank lines are skipped, only the first number of a line
    // counts, and entries the file has no number for become 0. From "1 99" and then "2", entry 1
    // gets 1 and entry 2 gets 2; the 99 is dropped. The last number needs no line end.
    const ReadCase cases[] = {
        {"the opening file", OpeningBalanceFile, OpeningEntries},
        {"1 to 8", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"an empty file", "", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"fewer than eight numbers", "1\r\n2\r\n3\r\n", {1, 2, 3, 0, 0, 0, 0, 0}},
        {"blank lines between numbers",
         "\r\n1\r\n\r\n   \r\n2\r\n3\r\n\r\n4\r\n5\r\n6\r\n7\r\n8\r\n",
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a second number on a line", "1 99\r\n2\r\n3 x\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"signs and the extremes",
         "-2147483648\r\n+2147483647\r\n-0\r\n4\r\n5\r\n6\r\n7\r\n8",
         {-2147483648, 2147483647, 0, 4, 5, 6, 7, 8}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes((fs::path(scratch.path()) / "balancefile").string(), c.file);
        // Set again for each case, so that an expected 0 must come from this read and not from the
        // case before.
        SetEntries(state, Untouched);

        ReadBalanceFile(state);

        EXPECT_EQ(EntriesOf(state), c.expected);
        EXPECT_FALSE(state.balanceFile.isOpen());
    }
}

TEST_F(BalanceSheetTest, ALineThatIsNoNumberEndsTheReadKeepingTheEntriesBeforeIt)
{
    // "3x" fails because the letter touches the digit. The "3 x" of the test above passes, since
    // the blank ends the number there.
    WriteFileBytes((fs::path(scratch.path()) / "balancefile").string(), "1\r\n2\r\n3x\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
    SetEntries(state, Untouched);

    EXPECT_EQ(FailureText([&] { ReadBalanceFile(state); }), "Invalid numeric input");

    // The failed entry and those after it keep what they held.
    EXPECT_EQ(EntriesOf(state), (Entries{1, 2, -13, -14, -15, -16, -17, -18}));
    // The failure has been reported by now and leaves no error code behind.
    EXPECT_EQ(state.files.errorCode(), 0);
}

TEST_F(BalanceSheetTest, NoBalanceFileLeavesTheBalanceAsItWas)
{
    // The scratch directory starts without a balance file and this test writes none, so the read
    // fails before any entry is set.
    SetEntries(state, Untouched);

    EXPECT_EQ(FailureText([&] { ReadBalanceFile(state); }), "File not found");

    EXPECT_EQ(EntriesOf(state), Untouched);
}

} // namespace

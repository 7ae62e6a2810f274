// The record's files as outside input: links, FIFOs, devices, folders and
// oversized files below the base are refused with their texts, never followed,
// never waited on; writes never follow a planted name and leave no part.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "game/files/posix_file_system.h"
#include "record/store/record_failure.h"
#include "record/store/record_store.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// What a read gave: the bytes, "(none)" where there is nothing, or the
// failure's text and the path it names.
std::string Outcome(const RecordStore& store, const std::string& path, std::size_t limit = 64)
{
    try {
        const std::optional<std::string> bytes = store.read(path, limit);
        return bytes ? *bytes : std::string("(none)");
    } catch (const RecordFailure& failure) {
        // Text and path are joined so that one comparison checks both. Another kind of exception
        // is not caught here and fails the test.
        return failure.message() + " @ " + failure.path();
    }
}

class RecordStoreTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    std::string base = scratch.makeDirectory("record");
    // This lies beside the base in the same scratch folder, so a path or link that escapes the
    // base would reach it. Tests that need the file write it themselves.
    std::string outside = scratch.file("secret");
    PosixFileSystem posix;
    RecordStore store{posix, base};

    std::string at(const std::string& name) const { return base + "/" + name; }
};

TEST_F(RecordStoreTest, ReadsOnlyRegularFilesBelowTheBaseAndUpToTheLimit)
{
    WriteFileBytes(outside, "the instructor's secret");
    fs::create_directories(at("market/01-round/firm1"));
    WriteFileBytes(at("market/market.txt"), "bay\n");
    // Outcome reads with a limit of 64 bytes by default: a file of exactly 64 still comes back
    // whole, one of 65 is refused.
    WriteFileBytes(at("market/exact"), std::string(64, 'x'));
    WriteFileBytes(at("market/over"), std::string(65, 'x'));
    fs::create_symlink(outside, at("market/link"));
    // Reading /dev/zero never reaches an end, and a plain open for reading waits on a FIFO without
    // a writer, so both must be refused by their kind and not by what a read gives.
    fs::create_symlink("/dev/zero", at("market/zero"));
    // If the link were followed, linked/secret would be the outside file itself. The failure must
    // name linked, the folder refused on the way, and not the whole path.
    fs::create_directory_symlink(scratch.path(), at("linked"));
    fs::create_directory(at("market/folder"));
    ASSERT_EQ(::mkfifo(at("market/fifo").c_str(), 0644), 0);

    struct Case {
        std::string path;
        std::string outcome;
    };
    // market/../../secret begins with the base as text but resolves to the file beside it:
    // market/.. is the base, and one more .. leaves it.
    const Case cases[] = {
        {at("market/market.txt"), "bay\n"},
        {at("market/exact"), std::string(64, 'x')},
        {at("market/missing"), "(none)"},
        {at("gone/market.txt"), "(none)"},
        {at("market/over"), "over is larger than the program ever writes it @ " + at("market/over")},
        {at("market/link"), "Not a regular file @ " + at("market/link")},
        {at("market/zero"), "Not a regular file @ " + at("market/zero")},
        {at("market/fifo"), "Not a regular file @ " + at("market/fifo")},
        {at("market/folder"), "Not a regular file @ " + at("market/folder")},
        // A linked folder on the way is never entered, whatever it holds.
        {at("linked/secret"), "Not a regular folder @ " + at("linked")},
        {at("market/market.txt/x"), "Not a regular folder @ " + at("market/market.txt")},
        {at("market/../../secret"), "Not a file of the instructor's record @ " + at("market/../../secret")},
        {scratch.file("secret"), "Not a file of the instructor's record @ " + scratch.file("secret")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Outcome(store, c.path), c.outcome);
    }
}

TEST_F(RecordStoreTest, ListsOnlyRealFolders)
{
    fs::create_directories(at("b-market"));
    fs::create_directories(at("a-market"));
    WriteFileBytes(at("a-file"), "");
    fs::create_directory_symlink(scratch.path(), at("c-link"));
    ASSERT_EQ(::mkfifo(at("d-fifo").c_str(), 0644), 0);

    // The list holds bare names, not paths, and is sorted here so that the test does not depend on
    // the order they come in.
    std::vector<std::string> folders = store.folders(base);
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"a-market", "b-market"}));
    // A folder that is not there gives an empty list, not a failure.
    EXPECT_TRUE(store.folders(at("none")).empty());
}

TEST_F(RecordStoreTest, WritesReplaceWholeAndNeverFollowAPlantedName)
{
    WriteFileBytes(outside, "untouched");
    fs::create_directory(at("market"));
    // A link where the record's own file goes, and one where its replacement
    // would be made, both pointing outside.
    fs::create_symlink(outside, at("market/command.txt"));
    // The replacement's name is a dot, the file's name and .hotelsim-new, so seeds.txt is first
    // written as .seeds.txt.hotelsim-new.
    fs::create_symlink(outside, at("market/.seeds.txt.hotelsim-new"));
    // Opening a FIFO for writing waits for a reader, so writing in place would not return;
    // replacing the name does.
    ASSERT_EQ(::mkfifo(at("market/figures.csv").c_str(), 0644), 0);

    store.replace(at("market/command.txt"), "command round\n");
    store.replace(at("market/seeds.txt"), "1\n2\n");
    store.replace(at("market/figures.csv"), "firm\r\n");

    EXPECT_EQ(ReadFileBytes(outside), "untouched");
    EXPECT_EQ(ReadFileBytes(at("market/command.txt")), "command round\n");
    EXPECT_EQ(ReadFileBytes(at("market/seeds.txt")), "1\n2\n");
    EXPECT_EQ(ReadFileBytes(at("market/figures.csv")), "firm\r\n");
    // is_symlink looks at the name itself, so this shows that the link was replaced and not
    // written through.
    EXPECT_FALSE(fs::is_symlink(at("market/command.txt")));
    // directory_iterator also gives names that begin with a dot, so a replacement left behind
    // would show here.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(at("market")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"command.txt", "figures.csv", "seeds.txt"}));
}

TEST_F(RecordStoreTest, AFolderIsMadeOnceAndAFailedWriteLeavesTheOldFile)
{
    // True means that this call made the folder, false that it was already there.
    EXPECT_TRUE(store.makeFolder(at("market")));
    EXPECT_FALSE(store.makeFolder(at("market")));
    WriteFileBytes(at("market/command.txt"), "old");

    FailingFileSystem failing(posix);
    const RecordStore failingStore(failing, base);
    struct Case {
        SysCall call;
        std::string text;
    };
    const Case cases[] = {
        {SysCall::Write, "cannot write " + at("market/command.txt") + " (No space left on device)"},
        {SysCall::Rename, "cannot write " + at("market/command.txt") + " (No space left on device)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.call));
        // Only one kind of call may fail per case. Write fails before the replacement is complete,
        // Rename after it; in both the old file must stay and the replacement must go.
        failing.clearFailures();
        failing.failEvery(c.call, ENOSPC);
        try {
            failingStore.replace(at("market/command.txt"), "new");
            ADD_FAILURE() << "the write went through";
        } catch (const RecordFailure& failure) {
            EXPECT_EQ(failure.message(), c.text);
        }
        EXPECT_EQ(ReadFileBytes(at("market/command.txt")), "old");
        EXPECT_FALSE(PathExists(at("market/.command.txt.hotelsim-new")));
    }
}

TEST_F(RecordStoreTest, MakesTheBaseAndTheFoldersAboveIt)
{
    // Neither data nor hotelsim exists yet, and the path ends in a slash; makeBase has to cope
    // with both, and with a second call on a base that is there.
    const RecordStore deep(posix, scratch.file("data/hotelsim/"));
    deep.makeBase();
    EXPECT_TRUE(fs::is_directory(scratch.file("data/hotelsim")));
    deep.makeBase();

    WriteFileBytes(scratch.file("plain"), "");
    // plain is a file, so no folder can be made below it. The text names the base that was asked
    // for, not the part in the way.
    const RecordStore blocked(posix, scratch.file("plain/record"));
    try {
        blocked.makeBase();
        ADD_FAILURE() << "a folder was made below a file";
    } catch (const RecordFailure& failure) {
        EXPECT_EQ(failure.message(), "cannot make the folder " + scratch.file("plain/record") + " (Not a directory)");
    }
}

} // namespace

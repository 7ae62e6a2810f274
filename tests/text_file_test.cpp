#include "game/files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/files/forwarding_file_system.h"
#include "game/files/posix_file_system.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scratch_directory.h"

namespace {

// The text CheckIo raises for the pending failure, or "" when none is pending.
std::string PendingFailure(FileLayer& layer)
{
    try {
        layer.CheckIo();
    } catch (const FileFailure& failure) {
        return failure.message();
    }
    return "";
}

// The failure a pending code raises as "text | name | path", or "none pending".
std::string PendingFailureAndFile(FileLayer& layer)
{
    try {
        layer.CheckIo();
    } catch (const FileFailure& failure) {
        return failure.message() + " | " + failure.fileName() + " | " + failure.path();
    }
    return "none pending";
}

// A real disk directory in a scratch directory, reached through a seam that
// can fail chosen calls.
class TextFileTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    std::string disk = scratch.makeDirectory("disk");
    FailingFileSystem system;
    FileLayer layer{system, disk};
    TextFileHandle handle{layer};

    std::string diskFile(const std::string& name) const { return disk + "/" + name; }

    // Every name in the disk directory, hidden ones too, sorted.
    std::vector<std::string> diskListing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(disk))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Reads the open handle step by step: "L" a line, "N" a number, "S" the
    // rest of the line; what the first two give, joined with "/".
    std::string readScript(const char* script)
    {
        std::string result;
        for (const char* step = script; *step; ++step) {
            if (*step == 'S') {
                handle.SkipLine();
                continue;
            }
            if (step != script)
                result += "/";
            result += *step == 'L' ? handle.ReadLineText() : std::to_string(handle.ReadInt32());
        }
        return result;
    }

    void writeFile(const std::string& name, const std::string& bytes)
    {
        handle.CreateForWriting("a:" + name);
        handle.WriteText(bytes);
        handle.Close();
        ASSERT_EQ(PendingFailure(layer), "");
    }
};

TEST_F(TextFileTest, WritesALineWithExactBytes)
{
    handle.CreateForWriting("a:resultfile1");
    handle.WriteText("debts ");
    handle.WriteInt32(300000);
    handle.EndLine();
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(ReadFileBytes(diskFile("resultfile1")), "debts 300000\r\n");
    EXPECT_FALSE(handle.isOpen());
}

TEST_F(TextFileTest, EveryWriterAppendsItsFormInOrder)
{
    handle.CreateForWriting("A:values");
    handle.WriteInt32(-2147483647 - 1);
    handle.WriteChar('|');
    handle.WriteInt64(-9000000000LL);
    handle.WriteChar('|');
    // Both sides of the 32-bit range and the 64-bit extremes.
    for (std::int64_t value :
         {0LL, 2147483647LL, 2147483648LL, -2147483649LL, -9223372036854775807LL - 1, 9223372036854775807LL}) {
        handle.WriteInt64(value);
        handle.WriteChar('|');
    }
    handle.WriteReal(0.5);
    handle.WriteChar('|');
    handle.WriteFixed(5, 8, 2);
    handle.Flush();
    handle.EndLine();
    handle.EndLine();
    const std::string highAndNul("\xe9\0\x80", 3);
    handle.WriteText(highAndNul);
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(ReadFileBytes(diskFile("values")),
              "-2147483648|-9000000000|0|2147483647|2147483648|-2147483649|-9223372036854775808|"
              "9223372036854775807| 5.00000000000000E-0001|    5.00\r\n\r\n" +
                  highAndNul);
}

// Until Close the new bytes go to the replacement beside the file; the file
// itself keeps its old bytes, even past a write-out, so that a failure or a
// kill before Close loses nothing of it.
TEST_F(TextFileTest, AnExistingFileStaysAsItWasUntilClose)
{
    WriteFileBytes(diskFile("firmfile"), "old contents");
    handle.CreateForWriting("a:firmfile");
    EXPECT_EQ(ReadFileBytes(diskFile("firmfile")), "old contents");
    const std::string full(TextFileHandle::BufferSize, 'n');
    handle.WriteText(full);
    handle.WriteText("ew");
    EXPECT_EQ(ReadFileBytes(diskFile("firmfile")), "old contents");
    EXPECT_EQ(ReadFileBytes(diskFile(".firmfile.hotelsim-new")), full);
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(ReadFileBytes(diskFile("firmfile")), full + "ew");
    EXPECT_EQ(diskListing(), std::vector<std::string>{"firmfile"});
}

// A new file has mode 0644; a replaced one keeps the permission bits it had.
// The umask applies to both, as to every file the program creates.
TEST_F(TextFileTest, CreatedFilesHaveMode0644AndReplacedOnesKeepTheirsAfterTheUmask)
{
    struct Case {
        const char* name;
        int oldMode; // -1: no old file
        unsigned umask;
        unsigned mode;
    };
    const Case cases[] = {
        {"a new file", -1, 022, 0644},
        {"a new file, umask 077", -1, 077, 0600},
        {"an old file of mode 0600", 0600, 022, 0600},
        {"an old file of mode 0640", 0640, 022, 0640},
        {"an old file of mode 0666", 0666, 022, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(diskFile("parameters"));
        if (c.oldMode >= 0) {
            WriteFileBytes(diskFile("parameters"), "old");
            ASSERT_EQ(::chmod(diskFile("parameters").c_str(), static_cast<mode_t>(c.oldMode)), 0);
        }
        mode_t old = ::umask(c.umask);
        writeFile("parameters", "x");
        ::umask(old);
        struct stat info {};
        ASSERT_EQ(::stat(diskFile("parameters").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
}

// Records the name of every open, so that a test sees what was never opened.
class OpenLogFileSystem final : public ForwardingFileSystem {
public:
    explicit OpenLogFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}
    std::vector<std::string> opened;
    SysResult open(const std::string& path, int flags, unsigned mode) override
    {
        opened.push_back(path);
        return ForwardingFileSystem::open(path, flags, mode);
    }
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override
    {
        opened.push_back(name);
        return ForwardingFileSystem::openAt(directory, name, flags, mode);
    }
};

// Whatever a student put at the name of a file the game writes (a link,
// wherever it leads, a FIFO, a socket) is replaced by a regular file of its
// own, and never opened: a link's target keeps its bytes, a device is never
// opened for writing, the new file takes the mode of a new one, and nothing
// stops the command.
TEST_F(TextFileTest, WhateverStandsAtTheNameIsReplacedAndNeverOpened)
{
    const std::string name = diskFile("resultfile1");
    const std::string outside = scratch.file("outside");
    int reader = -1;
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link to a file outside of mode 0600", [&] { std::filesystem::create_symlink(outside, name); }},
        {"a link to /dev/null", [&] { std::filesystem::create_symlink("/dev/null", name); }},
        {"a link to a file the program may not write", [&] { std::filesystem::create_symlink("/proc/version", name); }},
        {"a link that leads nowhere", [&] { std::filesystem::create_symlink(scratch.file("gone"), name); }},
        {"a link to a folder outside", [&] { std::filesystem::create_directory_symlink(scratch.path(), name); }},
        {"a FIFO without a reader", [&] { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
        {"a FIFO with a reader",
         [&] {
             ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
             reader = ::open(name.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         }},
        {"a socket", [&] { MakeSocket(name); }},
    };
    PosixFileSystem posix;
    OpenLogFileSystem logged(posix);
    FileLayer loggedLayer(logged, disk);
    const mode_t oldMask = ::umask(022);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(outside, "the instructor's");
        ASSERT_EQ(::chmod(outside.c_str(), 0600), 0);
        c.plant();
        logged.opened.clear();
        TextFileHandle file(loggedLayer);
        file.CreateForWriting("a:resultfile1");
        file.WriteText("results");
        file.Close();
        EXPECT_EQ(PendingFailure(loggedLayer), "");
        EXPECT_EQ(std::count(logged.opened.begin(), logged.opened.end(), name), 0);
        struct stat info {};
        ASSERT_EQ(::lstat(name.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0644u);
        EXPECT_EQ(ReadFileBytes(name), "results");
        EXPECT_EQ(diskListing(), std::vector<std::string>{"resultfile1"});
        EXPECT_EQ(ReadFileBytes(outside), "the instructor's");
        EXPECT_FALSE(PathExists(scratch.file("gone")));
        if (reader >= 0) {
            char byte = 0;
            EXPECT_EQ(::read(reader, &byte, 1), 0) << "the FIFO never had a writer and got no byte";
            ::close(reader);
            reader = -1;
        }
        std::filesystem::remove(name);
    }
    ::umask(oldMask);
}

// Plants a link at the replacement's name right after the stale one was
// removed, as another program racing the game could.
class PlantingFileSystem final : public ForwardingFileSystem {
public:
    PlantingFileSystem(FileSystem& inner, std::string target) : ForwardingFileSystem(inner), target_(std::move(target))
    {
    }
    SysResult unlinkAt(int directory, const std::string& name, int flags) override
    {
        SysResult result = ForwardingFileSystem::unlinkAt(directory, name, flags);
        std::filesystem::create_symlink(target_, name);
        return result;
    }

private:
    std::string target_;
};

// What a killed run left at the replacement's name, or what was planted
// there, is removed before the replacement is created afresh, and never
// followed: a link's target, existing or not, is never written.
TEST_F(TextFileTest, WhateverIsAtTheReplacementsNameIsRemovedNeverFollowed)
{
    const std::string replacement = diskFile(".resultfile1.hotelsim-new");
    const std::string outside = scratch.file("outside");
    const std::string missing = scratch.file("missing");
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a replacement cut short by a kill", [&] { WriteFileBytes(replacement, "half writ"); }},
        {"a link to a file outside", [&] { std::filesystem::create_symlink(outside, replacement); }},
        {"a link to a missing file outside", [&] { std::filesystem::create_symlink(missing, replacement); }},
        {"an empty file", [&] { WriteFileBytes(replacement, ""); }},
        {"an empty folder", [&] { std::filesystem::create_directory(replacement); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(replacement.c_str(), 0644), 0); }},
        {"a link to a folder outside", [&] { std::filesystem::create_directory_symlink(scratch.path(), replacement); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(diskFile("resultfile1"), "old results");
        WriteFileBytes(outside, "outside bytes");
        c.plant();
        writeFile("resultfile1", "new results");
        EXPECT_EQ(ReadFileBytes(diskFile("resultfile1")), "new results");
        EXPECT_EQ(diskListing(), std::vector<std::string>{"resultfile1"});
        EXPECT_EQ(ReadFileBytes(outside), "outside bytes");
        EXPECT_FALSE(PathExists(missing));
    }

    // A folder that holds anything is no leftover of the program's: it stays,
    // and the failure names it, not the file it is in the way of.
    std::filesystem::create_directory(replacement);
    WriteFileBytes(replacement + "/notes", "a student's");
    handle.CreateForWriting("a:resultfile1");
    try {
        layer.CheckIo();
        ADD_FAILURE() << "a folder in the way was passed over";
    } catch (const FileFailure& failure) {
        EXPECT_EQ(failure.message(), "A folder is in the way of the file to be written: remove it");
        EXPECT_EQ(failure.fileName(), "");
        EXPECT_EQ(failure.path(), replacement);
    }
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(ReadFileBytes(diskFile("resultfile1")), "new results");
    EXPECT_EQ(ReadFileBytes(replacement + "/notes"), "a student's");
    std::filesystem::remove_all(replacement);

    // A link that appears between the removal and the creation is refused,
    // not followed: the old file stays, the link's target is not written.
    std::filesystem::remove(diskFile("resultfile1"));
    WriteFileBytes(diskFile("resultfile1"), "old results");
    PlantingFileSystem planting(system, outside);
    FileLayer plantedLayer(planting, disk);
    TextFileHandle planted(plantedLayer);
    planted.CreateForWriting("a:resultfile1");
    EXPECT_EQ(PendingFailure(plantedLayer), "I/O error 17");
    EXPECT_FALSE(planted.isOpen());
    EXPECT_EQ(ReadFileBytes(diskFile("resultfile1")), "old results");
    EXPECT_EQ(ReadFileBytes(outside), "outside bytes");
    writeFile("resultfile1", "new results");
    EXPECT_EQ(diskListing(), std::vector<std::string>{"resultfile1"});
    EXPECT_EQ(ReadFileBytes(outside), "outside bytes");
}

// Drive a: may move between two questions (a stick swapped); a file is looked
// at, written and renamed in the one folder its open was given.
class MovingLocator final : public DiskLocator {
public:
    std::vector<std::optional<std::string>> answers;
    int asked = 0;

    std::optional<std::string> diskFolder() override
    {
        const std::size_t index = static_cast<std::size_t>(asked++);
        return index < answers.size() ? answers[index] : std::nullopt;
    }
};

TEST_F(TextFileTest, DriveAIsAskedOnceAndItsFolderKeptUntilClose)
{
    const std::string other = scratch.makeDirectory("other");
    MovingLocator locator;
    locator.answers = {disk, other, other};
    layer.setDiskLocator(&locator);
    handle.CreateForWriting("a:resultfile2");
    handle.WriteText("results");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(locator.asked, 1);
    EXPECT_EQ(diskListing(), std::vector<std::string>{"resultfile2"});
    EXPECT_TRUE(std::filesystem::is_empty(other));

    // No disk: nothing is looked at or created anywhere.
    locator.answers = {std::nullopt};
    locator.asked = 0;
    system.resetCounts();
    handle.CreateForWriting("a:resultfile2");
    EXPECT_EQ(PendingFailure(layer), "No disk in drive a:");
    EXPECT_EQ(system.totalCalls(), 0);
    EXPECT_EQ(locator.asked, 1);
    layer.setDiskLocator(nullptr);
}

TEST_F(TextFileTest, ARoundSizedFileReachesTheSystemInOneWriteAndIsSyncedWithItsDirectory)
{
    std::string line(48, 'x');
    handle.CreateForWriting("a:resultfile2");
    // The look at the name, which finds nothing, the removal of a stale
    // replacement, the replacement's creation.
    EXPECT_EQ(system.log(), (std::vector<SysCall>{SysCall::Stat, SysCall::Unlink, SysCall::Open}));
    system.resetCounts();
    for (int i = 0; i < 100; ++i) {
        handle.WriteText(line);
        handle.EndLine();
    }
    EXPECT_EQ(system.totalCalls(), 0) << "EndLine and Flush make no system call";
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    // The file's data, the file's sync, its rename into place, then the
    // directory that names it.
    const std::vector<SysCall> expected = {SysCall::Write, SysCall::Sync, SysCall::Close, SysCall::Rename,
                                           SysCall::Open,  SysCall::Sync, SysCall::Close};
    EXPECT_EQ(system.log(), expected);
    EXPECT_EQ(ReadFileBytes(diskFile("resultfile2")).size(), 5000u);
}

TEST_F(TextFileTest, AFullBufferIsWrittenOutAndTheContentStaysInOrder)
{
    std::string expected;
    handle.CreateForWriting("a:big");
    system.resetCounts();
    for (int i = 0; i < 3000; ++i) {
        handle.WriteInt32(i);
        handle.WriteChar(' ');
        expected += std::to_string(i) + " ";
    }
    handle.WriteText(std::string(TextFileHandle::BufferSize * 2, 'z'));
    expected += std::string(TextFileHandle::BufferSize * 2, 'z');
    EXPECT_EQ(system.calls(SysCall::Write), static_cast<int>(expected.size() / TextFileHandle::BufferSize));
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(ReadFileBytes(diskFile("big")), expected);
}

// Writes at most 1000 bytes per call, as a pipe or a signal might.
class ShortWriteFileSystem final : public ForwardingFileSystem {
public:
    ShortWriteFileSystem() : ForwardingFileSystem(posix) {}
    PosixFileSystem posix;
    int writes = 0;
    SysResult write(int fd, const char* data, std::size_t size) override
    {
        ++writes;
        return posix.write(fd, data, std::min<std::size_t>(size, 1000));
    }
};

TEST_F(TextFileTest, PartialWritesAreContinued)
{
    ShortWriteFileSystem shortWrites;
    FileLayer shortLayer(shortWrites, disk);
    TextFileHandle file(shortLayer);
    std::string text(5000, 'q');
    text[4999] = 'e';
    file.CreateForWriting("a:short");
    file.WriteText(text);
    file.Close();
    EXPECT_EQ(PendingFailure(shortLayer), "");
    EXPECT_EQ(shortWrites.writes, 5);
    EXPECT_EQ(ReadFileBytes(diskFile("short")), text);
}

TEST_F(TextFileTest, ReadsTheParametersFileForm)
{
    WriteFileBytes(diskFile("parameters"), "market\r\n3\r\n");
    handle.OpenForReading("a:parameters");
    std::string name = handle.ReadLineText();
    handle.SkipLine();
    std::int32_t count = handle.ReadInt32();
    handle.SkipLine();
    EXPECT_EQ(name, "market");
    EXPECT_EQ(count, 3);
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
}

TEST_F(TextFileTest, ReadingRules)
{
    // The results of each script (see readScript), and the pending failure
    // after "!".
    struct Case {
        const char* name;
        std::string bytes;
        const char* script;
        const char* result;
    };
    const Case cases[] = {
        {"blanks and words after a number", "  42  and more\r\nnext\r\n", "NSL", "42/next!"},
        {"an empty line before a number", "\r\n\r\n 17\r\nafter\r\n", "NSL", "17/after!"},
        {"tabs and control characters are blanks", "\t\x01\x1f 8\x7f\r\n", "N", "0!Invalid numeric input"},
        {"only blanks left", "  \r\n \t\r\n", "NNLNS", "0/0//0!"},
        {"an empty file", "", "LNSL", "/0/!"},
        {"4x", "4x\r\n", "N", "0!Invalid numeric input"},
        {"1.5", "1.5\r\n", "N", "0!Invalid numeric input"},
        {"1,5", "1,5\r\n", "N", "0!Invalid numeric input"},
        {"2147483648", "2147483648\r\n", "N", "0!Invalid numeric input"},
        {"a sign alone", "- 5\r\n", "N", "0!Invalid numeric input"},
        {"+7", "+7\r\n", "N", "7!"},
        {"-2147483648", "-2147483648", "N", "-2147483648!"},
        {"a byte above 127 belongs to the token", "12\xa0\r\n", "N", "0!Invalid numeric input"},
        {"the token ends at the next blank", "5 6\r\n7\r\n", "NNSN", "5/6/7!"},
        {"a lone CR ends a line", "one\rtwo\r\n", "LSL", "one/two!"},
        {"an LF without CR is part of the line", "one\ntwo\r\nthree", "LSL", "one\ntwo/three!"},
        {"a line without line end", "last", "LSLN", "last//0!"},
        {"CR CR LF is two line ends", "a\r\r\nb", "LSLSL", "a//b!"},
        {"a number then its line end", "9\r\n\r\nx", "NSLSL", "9//x!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(diskFile("fixture"), c.bytes);
        handle.OpenForReading("a:fixture");
        std::string result = readScript(c.script);
        result += "!" + PendingFailure(layer);
        handle.Close();
        EXPECT_EQ(PendingFailure(layer), "");
        EXPECT_EQ(result, c.result);
    }
}

// Reads at most a few bytes per call, as a network folder might.
class ShortReadFileSystem final : public ForwardingFileSystem {
public:
    ShortReadFileSystem() : ForwardingFileSystem(posix) {}
    PosixFileSystem posix;
    SysResult read(int fd, char* buffer, std::size_t size) override
    {
        return posix.read(fd, buffer, std::min<std::size_t>(size, 7));
    }
};

TEST_F(TextFileTest, ALineEndAcrossTwoReadsIsOneLineEnd)
{
    ShortReadFileSystem shortReads;
    FileLayer shortLayer(shortReads, disk);
    TextFileHandle file(shortLayer);
    // The CR of the first line ends the first read, its LF starts the next.
    WriteFileBytes(diskFile("parameters"), "Harbou\r\n" + std::string(20, 'w') + "\r\n123\r\n");
    file.OpenForReading("a:parameters");
    EXPECT_EQ(file.ReadLineText(), "Harbou");
    file.SkipLine();
    EXPECT_EQ(file.ReadLineText(), std::string(20, 'w'));
    file.SkipLine();
    EXPECT_EQ(file.ReadInt32(), 123);
    file.Close();
    EXPECT_EQ(PendingFailure(shortLayer), "");
}

// No file the game reads is longer than a few lines it wrote itself: one
// longer than the bound fails its first read, however its bytes are laid
// out, and no more than a byte past the bound is read of it.
TEST_F(TextFileTest, AFileLongerThanTheGameEverWritesIsNotReadOn)
{
    const std::size_t limit = TextFileHandle::MaxReadBytes;
    struct Case {
        const char* name;
        std::string bytes;
        const char* script; // see readScript
        std::string result;
    };
    const Case cases[] = {
        {"a line of the bound, whole", std::string(limit - 3, 'm') + "\r\n7", "LSN",
         std::string(limit - 3, 'm') + "/7!"},
        {"one byte more", std::string(limit - 3, 'm') + "\r\n77", "LSN",
         "/0!The file is larger than the program ever writes it"},
        {"a market name of many megabytes without a line end", std::string(3 * limit, 'm'), "L",
         "!The file is larger than the program ever writes it"},
        {"a number of many digits", std::string(2 * limit, '9'), "N",
         "0!The file is larger than the program ever writes it"},
        {"blanks before the number", std::string(2 * limit, ' ') + "3", "N",
         "0!The file is larger than the program ever writes it"},
        {"a short first line and a long rest", "bay\r\n3\r\n" + std::string(2 * limit, 'x'), "L",
         "!The file is larger than the program ever writes it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(diskFile("parameters"), c.bytes);
        system.resetCounts();
        handle.OpenForReading("a:parameters");
        std::string result = readScript(c.script);
        // The failure names the file it was reading.
        const std::string pending = PendingFailureAndFile(layer);
        const std::string file = " | a:parameters | " + diskFile("parameters");
        const bool named = pending.ends_with(file);
        result += "!" + (named ? pending.substr(0, pending.size() - file.size()) : std::string());
        EXPECT_EQ(named, pending != "none pending") << pending;
        handle.Close();
        EXPECT_EQ(PendingFailure(layer), "");
        EXPECT_EQ(result, c.result);
        EXPECT_LE(system.calls(SysCall::Read), 2);
    }
}

TEST_F(TextFileTest, ReadingNeverChangesTheFile)
{
    WriteFileBytes(diskFile("balance"), "1\r\n2\r\n");
    handle.OpenForReading("a:balance");
    handle.ReadInt32();
    handle.Close();
    EXPECT_EQ(ReadFileBytes(diskFile("balance")), "1\r\n2\r\n");
}

TEST_F(TextFileTest, FailedOpensGiveTheirTextsAndLeaveTheHandleClosed)
{
    WriteFileBytes(scratch.file("plainfile"), "");
    struct Case {
        const char* name;
        std::string diskDirectory;
        bool forWriting;
        const char* text;
    };
    const Case cases[] = {
        {"a missing file", disk, false, "File not found"},
        {"a missing disk directory, reading", scratch.file("nodisk"), false, "Invalid filename"},
        {"a missing disk directory, writing", scratch.file("nodisk"), true, "Invalid filename"},
        {"a disk directory below a missing one", scratch.file("no/disk"), true, "Invalid filename"},
        {"a disk directory that is a file", scratch.file("plainfile"), true, "Invalid filename"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer.setDiskDirectory(c.diskDirectory);
        if (c.forWriting)
            handle.CreateForWriting("a:resultfile3");
        else
            handle.OpenForReading("a:resultfile3");
        EXPECT_EQ(PendingFailure(layer), c.text);
        EXPECT_FALSE(handle.isOpen());
        handle.Close();
        EXPECT_EQ(PendingFailure(layer), "I/O error 103");
    }
}

TEST_F(TextFileTest, OpenFailuresFromTheSystemAreNamedByTheirCondition)
{
    struct Case {
        int error;
        const char* text;
    };
    const Case cases[] = {
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"}, {EACCES, "File access denied"},
        {EPERM, "File access denied"},   {EROFS, "I/O error 30"},         {EIO, "I/O error 5"},
        {ENOSPC, "I/O error 28"},        {ENOTDIR, "Invalid filename"},   {EISDIR, "I/O error 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        system.clearFailures();
        system.failEvery(SysCall::Open, c.error);
        handle.CreateForWriting("a:resultfile1");
        EXPECT_EQ(PendingFailure(layer), c.text);
        EXPECT_FALSE(handle.isOpen());
    }
}

TEST_F(TextFileTest, AReadOnlyFileRefusesWriting)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    WriteFileBytes(diskFile("locked"), "keep");
    ::chmod(diskFile("locked").c_str(), 0444);
    handle.CreateForWriting("a:locked");
    EXPECT_EQ(PendingFailure(layer), "File access denied");
    EXPECT_EQ(ReadFileBytes(diskFile("locked")), "keep");
    EXPECT_EQ(diskListing(), std::vector<std::string>{"locked"});
}

TEST_F(TextFileTest, AFullDiskIsNoticedWhenABufferIsWrittenOut)
{
    system.failEvery(SysCall::Write, ENOSPC);

    // A small file: nothing reaches the disk before Close.
    handle.CreateForWriting("a:full");
    handle.WriteText("debts 300000");
    handle.EndLine();
    EXPECT_EQ(PendingFailure(layer), "");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
    EXPECT_FALSE(handle.isOpen());

    // A large one: the statement during which the buffer fills reports it.
    handle.CreateForWriting("a:full");
    handle.WriteText(std::string(TextFileHandle::BufferSize - 1, 'x'));
    EXPECT_EQ(PendingFailure(layer), "");
    handle.WriteText("yz");
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
}

// Only regular files are read: anything else could block an open for ever (a
// FIFO), never end (a device), or has no bytes at all (a socket), and a link
// at the name is never followed, wherever it leads. A directory keeps the
// failure it always had, and cannot be replaced by a file either.
TEST_F(TextFileTest, OnlyRegularFilesAreRead)
{
    const std::string fifo = diskFile("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    MakeSocket(diskFile("socket"));
    std::filesystem::create_symlink("/dev/zero", diskFile("zero"));
    std::filesystem::create_directory(diskFile("folder"));
    WriteFileBytes(scratch.file("elsewhere"), "3\r\n");
    std::filesystem::create_symlink(scratch.file("elsewhere"), diskFile("linked"));

    struct Case {
        const char* name;
        const char* file;
        bool forWriting;
        const char* openText; // the failure of the open's check
        const char* readText; // the failure of a following read, if it opened
    };
    const Case cases[] = {
        {"a FIFO without a writer", "fifo", false, "Not a regular file", ""},
        {"a link to /dev/zero", "zero", false, "Not a regular file", ""},
        {"a socket", "socket", false, "Not a regular file", ""},
        {"a link to a regular file", "linked", false, "Not a regular file", ""},
        {"a directory", "folder", false, "", "I/O error 21"},
        {"a directory, writing", "folder", true, "I/O error 21", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.resetCounts();
        if (c.forWriting)
            handle.CreateForWriting("a:" + std::string(c.file));
        else
            handle.OpenForReading("a:" + std::string(c.file));
        EXPECT_EQ(PendingFailure(layer), c.openText);
        const bool opened = *c.openText == '\0';
        EXPECT_EQ(handle.isOpen(), opened);
        if (opened) {
            handle.ReadInt32();
            handle.SkipLine();
            EXPECT_EQ(PendingFailure(layer), c.readText);
            handle.Close();
            EXPECT_EQ(PendingFailure(layer), "");
        }
        // A refused file is given back at once: every open that succeeded
        // has its close.
        const int failedOpens = system.calls(SysCall::Open) - system.calls(SysCall::Fstat);
        EXPECT_EQ(system.calls(SysCall::Close), system.calls(SysCall::Open) - failedOpens);
    }
    EXPECT_EQ(ReadFileBytes(scratch.file("elsewhere")), "3\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(diskFile("folder")));
}

TEST_F(TextFileTest, FailuresOfTheCheckAfterTheOpenCloseTheFile)
{
    WriteFileBytes(diskFile("resultfile6"), "previous results");
    struct Case {
        const char* name;
        SysCall kind;
        int error;
        bool forWriting;
        const char* text;
    };
    const Case cases[] = {
        {"fstat fails, reading", SysCall::Fstat, EIO, false, "I/O error 5"},
        {"fstat fails, writing", SysCall::Fstat, EIO, true, "I/O error 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearFailures();
        system.resetCounts();
        system.failCall(c.kind, 1, c.error);
        if (c.forWriting)
            handle.CreateForWriting("a:resultfile6");
        else
            handle.OpenForReading("a:resultfile6");
        EXPECT_EQ(PendingFailure(layer), c.text);
        EXPECT_FALSE(handle.isOpen());
        EXPECT_EQ(system.calls(SysCall::Close), 1);
        EXPECT_EQ(ReadFileBytes(diskFile("resultfile6")), "previous results");
    }
}

TEST_F(TextFileTest, SyncsThatAreNotSupportedAreNoFailure)
{
    system.failEvery(SysCall::Sync, EINVAL);
    writeFile("resultfile9", "x");
    EXPECT_EQ(system.calls(SysCall::Sync), 2);
}

// Every call of writing a file anew that can fail, on a file that holds
// earlier results. A failure up to and including the rename leaves them as
// they were; one after it (the directory's sync) finds the new file in place.
// The failure names the game's file, never the replacement, and once the
// handle is closed no replacement is left and every descriptor is given back.
TEST_F(TextFileTest, EveryFailurePointOfAReplacementLeavesOneWholeFile)
{
    const std::string old = "previous results";
    const std::string written = "Revenue 100\r\n";
    const std::string file = " | a:resultfile4 | " + diskFile("resultfile4");
    const std::string directory = " |  | " + disk;
    struct Case {
        const char* name;
        SysCall kind;
        int number; // of that kind, counted from the create
        int error;
        bool atCreate; // the failure is the create's, else the Close's
        std::string failure;
        std::string bytes; // of resultfile4 afterwards
    };
    const Case cases[] = {
        {"the look at the name", SysCall::Stat, 1, EIO, true, "I/O error 5" + file, old},
        {"the look at the file", SysCall::Open, 1, EIO, true, "I/O error 5" + file, old},
        // As a write-protected file refuses a user who is not root.
        {"the look at the file, write-protected", SysCall::Open, 1, EACCES, true, "File access denied" + file, old},
        {"the look at the file, too many files", SysCall::Open, 1, EMFILE, true, "Too many open files" + file, old},
        {"fstat of the file looked at", SysCall::Fstat, 1, EIO, true, "I/O error 5" + file, old},
        {"close of the file looked at", SysCall::Close, 1, EIO, true, "I/O error 5" + file, old},
        {"removing a stale replacement", SysCall::Unlink, 1, EACCES, true, "File access denied" + file, old},
        {"removing a stale replacement, disk gone", SysCall::Unlink, 1, EIO, true, "I/O error 5" + file, old},
        {"creating the replacement, disk full", SysCall::Open, 2, ENOSPC, true, "I/O error 28" + file, old},
        {"creating the replacement, read-only", SysCall::Open, 2, EROFS, true, "I/O error 30" + file, old},
        {"ENOSPC writing out", SysCall::Write, 1, ENOSPC, false, "I/O error 28" + file, old},
        {"EIO writing out", SysCall::Write, 1, EIO, false, "I/O error 5" + file, old},
        {"fsync of the file", SysCall::Sync, 1, EIO, false, "I/O error 5" + file, old},
        {"fsync of the file, disk full", SysCall::Sync, 1, ENOSPC, false, "I/O error 28" + file, old},
        {"fsync of the file, file system gone read-only", SysCall::Sync, 1, EROFS, false, "I/O error 30" + file, old},
        {"close of the file", SysCall::Close, 2, EIO, false, "I/O error 5" + file, old},
        {"the rename", SysCall::Rename, 1, EIO, false, "I/O error 5" + file, old},
        {"the rename, disk full", SysCall::Rename, 1, ENOSPC, false, "I/O error 28" + file, old},
        {"the rename, access denied", SysCall::Rename, 1, EPERM, false, "File access denied" + file, old},
        {"opening the directory", SysCall::Open, 3, EACCES, false, "File access denied" + directory, written},
        {"fsync of the directory", SysCall::Sync, 2, EIO, false, "I/O error 5" + directory, written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(diskFile("resultfile4"), old);
        system.clearFailures();
        system.resetCounts();
        system.failCall(c.kind, c.number, c.error);
        handle.CreateForWriting("a:resultfile4");
        if (c.atCreate) {
            EXPECT_EQ(PendingFailureAndFile(layer), c.failure);
            EXPECT_FALSE(handle.isOpen());
        } else {
            EXPECT_EQ(PendingFailureAndFile(layer), "none pending");
            handle.WriteText("Revenue 100");
            handle.EndLine();
            EXPECT_EQ(PendingFailureAndFile(layer), "none pending");
            handle.Close();
            EXPECT_EQ(PendingFailureAndFile(layer), c.failure);
            EXPECT_FALSE(handle.isOpen());
        }
        EXPECT_EQ(ReadFileBytes(diskFile("resultfile4")), c.bytes);
        EXPECT_EQ(diskListing(), std::vector<std::string>{"resultfile4"});
        // Whatever failed, every descriptor that was handed out was given back.
        int failedOpens = c.kind == SysCall::Open ? 1 : 0;
        EXPECT_EQ(system.calls(SysCall::Close), system.calls(SysCall::Open) - failedOpens);
    }
}

TEST_F(TextFileTest, CallNumbersCanCountEveryKindTogether)
{
    WriteFileBytes(diskFile("resultfile5"), "old");
    handle.CreateForWriting("a:resultfile5");
    handle.WriteText("x");
    system.resetCounts();
    system.failCall(2, ENOSPC); // the write is first, the file's fsync second
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
    EXPECT_EQ(system.calls(SysCall::Rename), 0);
    EXPECT_EQ(ReadFileBytes(diskFile("resultfile5")), "old");
}

TEST_F(TextFileTest, OnlyTheFirstFailureOfACloseIsReported)
{
    system.failCall(SysCall::Write, 1, ENOSPC);
    system.failCall(SysCall::Sync, 1, EIO);
    handle.CreateForWriting("a:resultfile5");
    handle.WriteText("x");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
}

// A write-out that failed dropped a buffer: the file lacks bytes in the
// middle, so even when the statements after it go well, Close refuses to put
// it in place and reports that first failure again.
TEST_F(TextFileTest, AFileThatLostABufferIsNeverPutInPlace)
{
    WriteFileBytes(diskFile("dropped"), "whole old file");
    std::string firstBuffer(TextFileHandle::BufferSize, 'a');
    handle.CreateForWriting("a:dropped");
    system.resetCounts();
    system.failCall(SysCall::Write, 1, ENOSPC);
    handle.WriteText(firstBuffer);
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
    handle.WriteText(firstBuffer);
    handle.WriteText("tail");
    EXPECT_EQ(PendingFailure(layer), "");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 28");
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(system.calls(SysCall::Rename), 0);
    EXPECT_EQ(ReadFileBytes(diskFile("dropped")), "whole old file");
    EXPECT_EQ(diskListing(), std::vector<std::string>{"dropped"});

    // The next file on the handle starts without that failure.
    writeFile("dropped", "new");
    EXPECT_EQ(ReadFileBytes(diskFile("dropped")), "new");
}

TEST_F(TextFileTest, AReadFailureReadsAsEndOfFileAndIsReported)
{
    WriteFileBytes(diskFile("parameters"), "market\r\n3\r\n");
    system.failCall(SysCall::Read, 1, EIO);
    handle.OpenForReading("a:parameters");
    EXPECT_EQ(handle.ReadLineText(), "");
    handle.SkipLine();
    EXPECT_EQ(handle.ReadInt32(), 0);
    EXPECT_EQ(PendingFailure(layer), "I/O error 5");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
}

TEST_F(TextFileTest, InterruptedCallsAreRepeatedNeverReported)
{
    WriteFileBytes(diskFile("parameters"), "market\r\n3\r\n");
    // Every kind of call is interrupted once, twice for the open.
    system.failCall(SysCall::Open, 1, EINTR);
    system.failCall(SysCall::Open, 2, EINTR);
    system.failCall(SysCall::Read, 1, EINTR);
    system.failCall(SysCall::Write, 1, EINTR);
    system.failCall(SysCall::Sync, 1, EINTR);
    system.failCall(SysCall::Sync, 2, EINTR);
    system.failCall(SysCall::Stat, 1, EINTR);
    system.failCall(SysCall::Unlink, 1, EINTR);
    system.failCall(SysCall::Rename, 1, EINTR);
    handle.OpenForReading("a:parameters");
    EXPECT_EQ(handle.ReadLineText(), "market");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");

    handle.CreateForWriting("a:copy");
    handle.WriteText("market");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(ReadFileBytes(diskFile("copy")), "market");

    handle.OpenForReading("a:missing"); // the stat that tells 2 from 3 is interrupted too
    EXPECT_EQ(PendingFailure(layer), "File not found");
}

TEST_F(TextFileTest, AnInterruptedCloseIsNotRepeated)
{
    // Linux has released the descriptor when close says EINTR; closing it again
    // could close another file.
    handle.CreateForWriting("a:once");
    system.resetCounts();
    system.failCall(SysCall::Close, 1, EINTR);
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(system.calls(SysCall::Close), 2); // the file's and the directory's
}

TEST_F(TextFileTest, MisuseRecordsTheLayersCodesAndChangesNoFile)
{
    WriteFileBytes(diskFile("kept"), "7\r\n");

    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 103");

    handle.WriteText("x");
    EXPECT_EQ(PendingFailure(layer), "I/O error 105");
    handle.EndLine();
    EXPECT_EQ(PendingFailure(layer), "I/O error 105");
    EXPECT_EQ(handle.ReadLineText(), "");
    EXPECT_EQ(PendingFailure(layer), "I/O error 104");

    handle.OpenForReading("a:kept");
    handle.WriteInt32(5);
    EXPECT_EQ(PendingFailure(layer), "I/O error 105");
    handle.Close();
    EXPECT_EQ(ReadFileBytes(diskFile("kept")), "7\r\n");

    handle.CreateForWriting("a:written");
    EXPECT_EQ(handle.ReadInt32(), 0);
    EXPECT_EQ(PendingFailure(layer), "I/O error 104");
    handle.SkipLine();
    EXPECT_EQ(PendingFailure(layer), "I/O error 104");
    handle.WriteText("ok");
    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(ReadFileBytes(diskFile("written")), "ok");

    handle.Close();
    EXPECT_EQ(PendingFailure(layer), "I/O error 103");
}

TEST_F(TextFileTest, ALaterFailureOverwritesAnEarlierOne)
{
    handle.Close();
    handle.WriteText("x");
    EXPECT_EQ(layer.errorCode(), 105);
    EXPECT_EQ(PendingFailure(layer), "I/O error 105");
    EXPECT_EQ(layer.errorCode(), 0);
}

// A failed command's file is given up: whatever was written, nothing of it
// reaches the file of its name, which keeps its old bytes (or stays absent),
// and the replacement is removed. Nothing is synced for a file given up.
TEST_F(TextFileTest, AbandonGivesUpTheReplacementAndKeepsTheOldFile)
{
    struct Case {
        const char* name;
        bool oldFile;
        std::size_t written;
    };
    const Case cases[] = {
        {"an old file, nothing written", true, 0},
        {"an old file, a line buffered", true, 18},
        {"an old file, more than a buffer written out", true, TextFileHandle::BufferSize + 18},
        {"a new file, nothing written", false, 0},
        {"a new file, more than a buffer written out", false, TextFileHandle::BufferSize + 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(diskFile("resultfile6"));
        if (c.oldFile)
            WriteFileBytes(diskFile("resultfile6"), "INCOME STATEMENT of the last round");
        system.resetCounts();
        handle.CreateForWriting("a:resultfile6");
        handle.WriteText(std::string(c.written, 'x'));
        handle.abandon();
        EXPECT_FALSE(handle.isOpen());
        EXPECT_EQ(PendingFailure(layer), "");
        if (c.oldFile) {
            EXPECT_EQ(ReadFileBytes(diskFile("resultfile6")), "INCOME STATEMENT of the last round");
        }
        EXPECT_EQ(diskListing(), c.oldFile ? std::vector<std::string>{"resultfile6"} : std::vector<std::string>{});
        EXPECT_EQ(system.calls(SysCall::Sync), 0);
        EXPECT_EQ(system.calls(SysCall::Rename), 0);
        EXPECT_EQ(system.calls(SysCall::Close), system.calls(SysCall::Open));
    }
    system.resetCounts();
    handle.abandon(); // a closed handle: nothing happens
    EXPECT_EQ(system.totalCalls(), 0);
    EXPECT_EQ(PendingFailure(layer), "");
}

TEST_F(TextFileTest, AbandonIgnoresErrors)
{
    handle.CreateForWriting("a:resultfile7");
    handle.WriteText("x");
    system.failEvery(SysCall::Write, ENOSPC);
    system.failEvery(SysCall::Sync, EIO);
    system.failEvery(SysCall::Close, EIO);
    system.failEvery(SysCall::Unlink, EIO);
    handle.abandon();
    EXPECT_FALSE(handle.isOpen());
    EXPECT_EQ(PendingFailure(layer), "");
}

TEST_F(TextFileTest, ANewOpenOnAHandleLeftOpenAbandonsTheOldFile)
{
    WriteFileBytes(diskFile("decisions"), "");
    handle.CreateForWriting("a:resultfile8");
    handle.WriteText("half a line");
    handle.OpenForReading("a:decisions");
    EXPECT_EQ(PendingFailure(layer), "");
    EXPECT_EQ(handle.mode(), TextFileHandle::Mode::Reading);
    EXPECT_EQ(handle.name(), "a:decisions");
    EXPECT_FALSE(PathExists(diskFile("resultfile8")));
    EXPECT_EQ(diskListing(), std::vector<std::string>{"decisions"});

    // Even when the new open fails, the old file is given up first.
    handle.OpenForReading("a:missing");
    EXPECT_EQ(PendingFailure(layer), "File not found");
    EXPECT_FALSE(handle.isOpen());
}

TEST_F(TextFileTest, TheDestructorReleasesAnOpenFile)
{
    {
        TextFileHandle temporary(layer);
        temporary.CreateForWriting("a:left");
        temporary.WriteText("left open");
    }
    EXPECT_EQ(diskListing(), std::vector<std::string>{});
    EXPECT_EQ(system.calls(SysCall::Close), system.calls(SysCall::Open));
}

// The file a pending failure concerns, as "name | path", or "none pending".
std::string PendingFile(FileLayer& layer)
{
    try {
        layer.CheckIo();
    } catch (const FileFailure& failure) {
        return failure.fileName() + " | " + failure.path();
    }
    return "none pending";
}

TEST_F(TextFileTest, AFailureNamesItsFileAndThePathHandedToTheSystem)
{
    writeFile("parameters", "Bay\r\nx\r\n");
    struct Case {
        const char* name;
        std::function<void()> statement;
        std::string file;
    };
    const Case cases[] = {
        {"a missing file", [&] { handle.OpenForReading("a:missing"); }, "a:missing | " + diskFile("missing")},
        {"a file beside the disk", [&] { handle.OpenForReading("no/balancefile"); }, "no/balancefile | no/balancefile"},
        {"a value that is no number",
         [&] {
             handle.OpenForReading("a:parameters");
             handle.SkipLine();
             handle.ReadInt32();
         },
         "a:parameters | " + diskFile("parameters")},
        {"reading a file open for writing",
         [&] {
             handle.CreateForWriting("a:resultfile2");
             handle.ReadLineText();
         },
         "a:resultfile2 | " + diskFile("resultfile2")},
        {"a failed fsync of the file",
         [&] {
             system.failCall(SysCall::Sync, 1, EIO);
             handle.CreateForWriting("a:resultfile4");
             handle.Close();
         },
         "a:resultfile4 | " + diskFile("resultfile4")},
        // The directory is no file of the game: only its path is known.
        {"a failed fsync of the directory",
         [&] {
             system.failCall(SysCall::Sync, 2, EIO);
             handle.CreateForWriting("a:resultfile4");
             handle.Close();
         },
         " | " + disk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.clearFailures();
        system.resetCounts();
        c.statement();
        EXPECT_EQ(PendingFile(layer), c.file);
        handle.abandon();
        // Once raised, nothing of the failure is left for the next one.
        layer.record(FileErrorCode::NotOpen);
        EXPECT_EQ(PendingFile(layer), " | ");
    }
}

} // namespace

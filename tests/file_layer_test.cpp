/*
 * Checks how FileLayer turns file names into paths and failed system calls into codes and texts,
 * with an in-memory file system in place of a real disk. A failure is first recorded as a pending
 * code in the layer; CheckIo later throws it as a FileFailure and clears it. Most tests call
 * resolve, record or recordSystemError directly, while the last one goes through TextFileHandle,
 * whose handles report into the one layer they share. That is why the order of an operation and
 * the CheckIo after it matters throughout.
 */
#include "game/files/file_layer.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/files/memory_file_system.h"
#include "game/files/text_file.h"
#include "tests/support/failing_file_system.h"

namespace {

TEST(FileLayer, MapsDriveANamesIntoTheDiskDirectoryAndLeavesOthersAlone)
{
    MemoryFileSystem system;
    struct Case {
        const char* diskDirectory;
        const char* name;
        const char* path;
    };
    // The prefix counts in either case and is cut off before the join: "a:firmfile" in
    // "/media/stick/" gives "/media/stick/firmfile" with a single slash. An empty directory adds
    // no slash, since "/decisions" would point at the root. A bare "a" has no colon and "b:" is
    // another drive, so both pass through unchanged.
    const Case cases[] = {
        {"/media/stick", "a:parameters", "/media/stick/parameters"},
        {"/media/stick", "A:resultfile10", "/media/stick/resultfile10"},
        {"/media/stick/", "a:firmfile", "/media/stick/firmfile"},
        {"A", "a:decisions", "A/decisions"},
        {"", "a:decisions", "decisions"},
        {"A", "balancefile", "balancefile"},
        {"A", "b:other", "b:other"},
        {"A", "a", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileLayer layer(system, c.diskDirectory);
        EXPECT_EQ(layer.resolve(c.name), c.path);
    }
}

// A drive a: that moves: each answer is taken from the list in turn.
class ListedLocator final : public DiskLocator {
public:
    // Each call uses up the front answer, so a caller that kept an earlier folder would show up as
    // a wrong path. Once the list is empty the answer is nullopt, and the call still counts in
    // asked.
    std::optional<std::string> diskFolder() override
    {
        ++asked;
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }

    std::vector<std::optional<std::string>> answers;
    int asked = 0;
};

TEST(FileLayer, AsksTheLocatorAfreshForEveryNameOnDriveA)
{
    MemoryFileSystem system;
    // The locator takes precedence over this directory, so "unused" must not turn up in a resolved
    // path.
    FileLayer layer(system, "unused");
    ListedLocator locator;
    locator.answers = {"/media/ann/FIRM 1", "/media/ann/FIRM 2/", std::nullopt};
    layer.setDiskLocator(&locator);
    EXPECT_EQ(layer.resolve("a:parameters"), "/media/ann/FIRM 1/parameters");
    EXPECT_EQ(layer.resolve("balancefile"), "balancefile");
    EXPECT_EQ(layer.errorCode(), 0);
    EXPECT_EQ(layer.resolve("A:resultfile2"), "/media/ann/FIRM 2/resultfile2");
    // Two questions for three names: "balancefile" is not on drive a: and must not use up an
    // answer.
    EXPECT_EQ(locator.asked, 2);
    // The third answer is nullopt, so resolve yields no path and leaves NoDisk pending instead of
    // falling back to the layer's own directory.
    EXPECT_EQ(layer.resolve("a:firmfile"), std::nullopt);
    EXPECT_EQ(layer.errorCode(), FileErrorCode::NoDisk);
}

TEST(FileLayer, GivesEachCodeItsText)
{
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {2, "File not found"},        {3, "Invalid filename"},        {4, "Too many open files"},
        {5, "File access denied"},    {106, "Invalid numeric input"}, {103, "I/O error 103"},
        {104, "I/O error 104"},       {105, "I/O error 105"},         {28, "I/O error 28"},
        {152, "No disk in drive a:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The static lookup and a thrown failure must agree on the text. Codes without a wording
        // of their own, such as 103, fall back to "I/O error" and the number.
        EXPECT_EQ(FileFailure::messageFor(c.code), c.text);
        EXPECT_EQ(FileFailure(c.code).message(), c.text);
    }
}

TEST(FileLayer, CheckIoRaisesThePendingFailureOnceAndResetsIt)
{
    MemoryFileSystem system;
    FileLayer layer(system, "disk");
    EXPECT_NO_THROW(layer.CheckIo());
    layer.record(FileErrorCode::InvalidNumericInput);
    try {
        layer.CheckIo();
        FAIL() << "no failure raised";
    } catch (const CommandFailure& failure) {
        EXPECT_EQ(failure.message(), "Invalid numeric input");
        // The cast is to a reference, so a CommandFailure of another kind throws std::bad_cast and
        // fails the test.
        EXPECT_EQ(dynamic_cast<const FileFailure&>(failure).code(), 106);
    }
    EXPECT_EQ(layer.errorCode(), 0);
    EXPECT_NO_THROW(layer.CheckIo());
}

TEST(FileLayer, SystemNumbersThatMatchALayerCodeKeepTheirOwnText)
{
    MemoryFileSystem system;
    FileLayer layer(system, "disk");
    struct Case {
        int error;
        const char* text;
    };
    // EIO is 5 and ENOBUFS 105 on Linux: the condition decides the text, not the number.
    const Case cases[] = {{EIO, "I/O error 5"}, {ENOBUFS, "I/O error 105"}, {EACCES, "File access denied"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // One layer serves all the cases, which works because CheckIo clears the pending failure
        // as it throws.
        layer.recordSystemError(c.error, "disk/x");
        try {
            layer.CheckIo();
            FAIL() << "no failure raised";
        } catch (const FileFailure& failure) {
            EXPECT_EQ(failure.message(), c.text);
        }
    }
}

TEST(FileLayer, AMissingFileAndAMissingDirectoryAreToldApartByTheDirectory)
{
    MemoryFileSystem system;
    system.addDirectory("disk");
    // A plain file where a folder is expected: "plain/parameters" must count as a missing
    // directory, not as a missing file.
    system.setFile("plain", "");
    FileLayer layer(system, "disk");
    struct Case {
        const char* path;
        int error;
        int code;
    };
    const Case cases[] = {
        {"disk/parameters", ENOENT, FileErrorCode::FileNotFound},
        {"balancefile", ENOENT, FileErrorCode::FileNotFound},
        {"nodisk/parameters", ENOENT, FileErrorCode::InvalidFilename},
        {"no/disk/parameters", ENOENT, FileErrorCode::InvalidFilename},
        {"plain/parameters", ENOENT, FileErrorCode::InvalidFilename},
        {"plain/parameters", ENOTDIR, FileErrorCode::InvalidFilename},
        {"disk/x", EMFILE, FileErrorCode::TooManyOpenFiles},
        {"disk/x", ENFILE, FileErrorCode::TooManyOpenFiles},
        {"disk/x", EACCES, FileErrorCode::AccessDenied},
        {"disk/x", EPERM, FileErrorCode::AccessDenied},
        {"disk/x", EROFS, EROFS},
        {"disk/x", EIO, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SCOPED_TRACE(c.error);
        // CheckIo is not called between cases, so errorCode has to give the latest failure, not
        // the first one recorded.
        layer.recordSystemError(c.error, c.path);
        EXPECT_EQ(layer.errorCode(), c.code);
    }
}

// A missing file is told by a look at its folder; where that look fails (a
// network folder that has gone), its failure is told, never "File not found",
// which a round would take for a disk without decisions.
TEST(FileLayer, AStatFailureOtherThanAMissingDirectoryIsTold)
{
    struct Case {
        int error;
        int code;
    };
    const Case cases[] = {
        {EIO, EIO},
        {ESTALE, ESTALE},
        {ENOTCONN, ENOTCONN},
        {EACCES, FileErrorCode::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        MemoryFileSystem memory;
        memory.addDirectory("disk");
        FailingFileSystem system(memory);
        // ENOENT makes the layer stat the folder, and that second call is the one that fails here.
        // Its error must replace the ENOENT.
        system.failEvery(SysCall::Stat, c.error);
        FileLayer layer(system, "disk");
        layer.recordSystemError(ENOENT, "disk/parameters", "a:parameters");
        EXPECT_EQ(layer.errorCode(), c.code);
        try {
            layer.CheckIo();
            ADD_FAILURE() << "nothing raised";
        } catch (const FileFailure& failure) {
            // Equal code and error mean the system number was kept, as ESTALE is, and the text
            // shows that number. EACCES is translated to AccessDenied, so it gets the worded text.
            EXPECT_EQ(failure.message(),
                      c.code == c.error ? "I/O error " + std::to_string(c.error) : std::string("File access denied"));
            // The failure carries the resolved path, not the "a:parameters" passed along with it.
            EXPECT_EQ(failure.path(), "disk/parameters");
        }
    }
}

TEST(FileLayer, ContainingDirectory)
{
    // A name without a slash lies in the working directory, which needs "." because an empty path
    // cannot be looked up. "/parameters" must keep its slash for the same reason.
    EXPECT_EQ(FileLayer::containingDirectory("balancefile"), ".");
    EXPECT_EQ(FileLayer::containingDirectory("A/parameters"), "A");
    EXPECT_EQ(FileLayer::containingDirectory("/media/a/parameters"), "/media/a");
    EXPECT_EQ(FileLayer::containingDirectory("/parameters"), "/");
}

// The in-memory seam behaves like the real one for everything the layer does.
TEST(FileLayer, RunsOnTheMemoryFileSystem)
{
    MemoryFileSystem system;
    system.addDirectory("disk");
    FileLayer layer(system, "disk");
    TextFileHandle handle(layer);
    handle.CreateForWriting("a:parameters");
    handle.WriteText("market");
    handle.EndLine();
    handle.WriteInt32(3);
    handle.EndLine();
    handle.Close();
    EXPECT_NO_THROW(layer.CheckIo());
    EXPECT_EQ(system.file("disk/parameters"), "market\r\n3\r\n");

    handle.OpenForReading("a:parameters");
    EXPECT_EQ(handle.ReadLineText(), "market");
    // ReadLineText stops before the line end, so SkipLine has to step over it before the number on
    // the next line can be read.
    handle.SkipLine();
    EXPECT_EQ(handle.ReadInt32(), 3);
    handle.Close();
    EXPECT_NO_THROW(layer.CheckIo());
    EXPECT_EQ(system.openDescriptors(), 0);

    // The first handle takes the only descriptor, so creating the second file fails. That failure
    // stays pending in the shared layer until CheckIo.
    system.maxOpenDescriptors = 1;
    TextFileHandle other(layer);
    handle.CreateForWriting("balancefile");
    other.CreateForWriting("a:firmfile");
    EXPECT_THROW(
        {
            try {
                layer.CheckIo();
            } catch (const FileFailure& failure) {
                EXPECT_EQ(failure.message(), "Too many open files");
                // Rethrown so that EXPECT_THROW sees the exception after its text has been
                // checked.
                throw;
            }
        },
        FileFailure);
    handle.Close();
    EXPECT_NO_THROW(layer.CheckIo());
    // The file was created as "balancefile", so both spellings must lead to the same entry.
    EXPECT_TRUE(system.hasFile("./balancefile"));

    system.removeDirectory("disk");
    // With the folder gone the open itself does not throw; the failure surfaces at CheckIo.
    handle.OpenForReading("a:parameters");
    EXPECT_THROW(layer.CheckIo(), FileFailure);
}

} // namespace

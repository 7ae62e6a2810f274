/*
 * Runs small lambdas as game commands and checks how their failures turn into the text the
 * operator sees. The fixture gives them a game state on an in-memory file system, and the tests
 * compare the reported text, system wording, file detail and stop. A command reports trouble by
 * throwing, either directly or when a recorded file error surfaces at CheckIo. Whatever it leaves
 * open or pending must be gone before the next command uses the same state.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/command_runner.h"
#include "game/command_stopped.h"
#include "game/files/command_failure.h"
#include "game/files/file_layer.h"
#include "game/files/memory_file_system.h"
#include "game/state.h"

namespace {

struct FullStopCase {
    std::string message;
    std::string shown;
};

// The last byte decides: a stop is added when it is greater than "." (0x2E) as an unsigned value.
// "I/O error 28" ends in 0x38 and gets one, while "Done!" ends in 0x21 and stays. Compared as a
// signed char, the final 0xE9 of the Latin-1 case would be negative and get none.
TEST(FullStopRule, AppendsAStopOnlyAfterACharacterAboveIt)
{
    const FullStopCase cases[] = {
        {"File not found", "File not found."},
        {"I/O error 28", "I/O error 28."},
        {"'4 ' is not a valid integer value", "'4 ' is not a valid integer value."},
        {"", ""},
        {"Invalid filename.", "Invalid filename."},
        {"Done!", "Done!"},
        {"(see above)", "(see above)"},
        {"trailing blank ", "trailing blank "},
        {"quoted '", "quoted '"},
        {"a comma,", "a comma,"},
        {"a dash-", "a dash-"},    // 0x2D, just below "."
        {"a slash/", "a slash/."}, // 0x2F, just above "."
        {"ends in 0", "ends in 0."},
        {"ends in z", "ends in z."},
        {"ends in ~", "ends in ~."},
        {"\xe9t\xe9", "\xe9t\xe9."}, // a Latin-1 letter is above "." too
        {"x\x01", "x\x01"},
    };
    for (const FullStopCase& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(WithFullStop(c.message), c.shown);
    }
}

class CommandRunnerTest : public ::testing::Test {
protected:
    CommandRunnerTest() { files.addDirectory("disk"); }

    // The error box's text of the command's failure; nothing where it finished.
    std::optional<std::string> errorText(const std::function<void()>& command)
    {
        const std::optional<CommandError> failure = RunCommandReporting(state, command);
        return failure ? std::optional<std::string>(failure->text) : std::nullopt;
    }

    // Declared before state, which is built from it, so it exists first and is destroyed last. The
    // constructor body adds the folder "disk" once both members are built.
    MemoryFileSystem files;
    GameState state{files, "disk"};
};

TEST_F(CommandRunnerTest, AFinishedCommandLeavesNoText)
{
    bool ran = false;
    EXPECT_EQ(errorText([&] { ran = true; }), std::nullopt);
    EXPECT_TRUE(ran);
}

TEST_F(CommandRunnerTest, EveryKindOfFailureBecomesTheErrorBoxText)
{
    EXPECT_EQ(errorText([] { throw CommandFailure("'x' is not a valid integer value"); }),
              "'x' is not a valid integer value.");
    EXPECT_EQ(errorText([] { throw FileFailure(FileErrorCode::FileNotFound); }), "File not found.");
    EXPECT_EQ(errorText([] { throw std::logic_error("number out of range"); }), "number out of range.");
    // An empty message still yields a filled optional, so a failure without words differs from a
    // finished command, which gives nullopt.
    EXPECT_EQ(errorText([] { throw CommandFailure(""); }), "");
    EXPECT_EQ(errorText([] { throw 42; }), "Unexpected failure.");
}

TEST_F(CommandRunnerTest, AFailureAbandonsTheFilesTheCommandLeftOpen)
{
    const auto failure = errorText([&] {
        state.resultFile.CreateForWriting("a:resultfile1");
        state.resultFile.WriteText("half a line");
        state.files.CheckIo();
        // Leaves an error code pending with no CheckIo to collect it. The throw then comes with
        // both an open file and a stale code, and the runner has to clear the two.
        state.files.record(FileErrorCode::AccessDenied);
        throw CommandFailure("stopped");
    });
    EXPECT_EQ(failure, "stopped.");
    EXPECT_FALSE(state.resultFile.isOpen());
    EXPECT_EQ(files.openDescriptors(), 0);
    EXPECT_EQ(state.files.errorCode(), 0);
    // The next command starts afresh with the same handle.
    EXPECT_EQ(errorText([&] {
                  state.resultFile.CreateForWriting("a:resultfile1");
                  state.files.CheckIo();
                  state.resultFile.Close();
                  state.files.CheckIo();
              }),
              std::nullopt);
}

// A relative path is put after the working folder as it stands, without folding "..": "../disk/x"
// becomes here + "/../disk/x". An absolute path is kept. With no name the " is " part drops out
// too, and with neither name nor path the detail is empty.
TEST(FileDetail, NamesTheFileAndItsAbsolutePath)
{
    const std::string here = std::filesystem::current_path().string();
    struct Case {
        const char* name;
        const char* path;
        std::string detail;
    };
    const Case cases[] = {
        {"a:resultfile3", "/media/teacher/FIRM3/resultfile3", "a:resultfile3 is /media/teacher/FIRM3/resultfile3"},
        {"a:parameters", "A/parameters", "a:parameters is " + here + "/A/parameters"},
        {"balancefile", "balancefile", "balancefile is " + here + "/balancefile"},
        {"a:x", "../disk/x", "a:x is " + here + "/../disk/x"},
        {"", "/media/teacher/FIRM3", "/media/teacher/FIRM3"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileDetail(c.name, c.path), c.detail);
    }
}

TEST_F(CommandRunnerTest, AFileFailureAlsoSaysWhichFileAndFolder)
{
    const auto fileFailure = RunCommandReporting(state, [&] {
        state.resultFile.OpenForReading("a:parameters");
        state.files.CheckIo();
    });
    ASSERT_TRUE(fileFailure.has_value());
    EXPECT_EQ(fileFailure->text, "File not found.");
    EXPECT_EQ(fileFailure->detail, "a:parameters is " + std::filesystem::current_path().string() + "/disk/parameters");

    // Runs on the same state right after a file failure, so the empty detail also shows that the
    // earlier file's name does not carry over.
    const auto otherFailure =
        RunCommandReporting(state, [] { throw CommandFailure("'x' is not a valid integer value"); });
    ASSERT_TRUE(otherFailure.has_value());
    EXPECT_EQ(otherFailure->text, "'x' is not a valid integer value.");
    EXPECT_EQ(otherFailure->detail, "");
}

// Where the text is the system's number, the detail adds the system's own
// words for it; a stop is told apart from a failure.
TEST_F(CommandRunnerTest, ANumberGetsTheSystemsWordsAndAStopIsNoError)
{
    const auto directory = RunCommandReporting(state, [&] {
        // EISDIR is 21 on Linux, hence the text "I/O error 21."; the path and the name handed over
        // here come back in the detail.
        state.files.recordSystemError(EISDIR, "/media/t/FIRM2/resultfile2", "a:resultfile2");
        state.files.CheckIo();
    });
    ASSERT_TRUE(directory.has_value());
    EXPECT_EQ(directory->text, "I/O error 21.");
    EXPECT_EQ(directory->why, "Is a directory");
    EXPECT_EQ(directory->detail, "a:resultfile2 is /media/t/FIRM2/resultfile2 (Is a directory)");
    EXPECT_FALSE(directory->stopped());

    // A code of the layer's own has its text already.
    const auto missing = RunCommandReporting(state, [] { throw FileFailure(FileErrorCode::NoDisk); });
    EXPECT_EQ(missing->why, "");

    const auto stopped = RunCommandReporting(state, [] {
        throw CommandStopped(StoppedCommand{FirmWork::RoundResults, 1, 3, "bay"});
    });
    ASSERT_TRUE(stopped.has_value());
    EXPECT_TRUE(stopped->stopped());
    // The outer parentheses keep the commas inside the braces from being read as macro argument
    // separators.
    EXPECT_EQ(stopped->stop, (StoppedCommand{FirmWork::RoundResults, 1, 3, "bay"}));
}

} // namespace

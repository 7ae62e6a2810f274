// Every failure point of both commands: for each N, the Nth call into the
// file-system seam fails (with ENOSPC, EIO and EACCES in turn; with each
// firm's folder as drive a:, with the errors of a network folder that goes
// away) until N is past the last call and the command finishes. Each failed run must give the text
// of that errno, leave no descriptor open, leave every file exactly as it was
// before the failing call (a file being written then keeps its old bytes, or
// stays absent), leave no replacement behind, and let the next command on the
// same game state succeed with the same files as a clean run.
//
// And every kill point: at each call N the process dies (nothing is closed or
// abandoned, nothing more reaches the disk). Every file must then be whole,
// with bytes it had before the command or got from it, never empty or cut;
// replacements may be left, and a fresh run over those files finishes and
// removes them.
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/drive_session.h"
#include "game/drives/folder_drive.h"
#include "game/files/command_failure.h"
#include "game/files/memory_file_system.h"
#include "game/files/replacement_path.h"
#include "game/initialization.h"
#include "game/state.h"
#include "round/round_driver.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scripted_operator.h"

namespace {

// The files as they are just before one call, and those open for writing then:
// the files that a failure from that call on may leave incomplete.
struct Snapshot {
    std::map<std::string, std::string> files;
    std::set<std::string> beingWritten;
};

// Passes every call on and, before each, takes a snapshot of the in-memory
// files, numbered like the calls of the FailingFileSystem it wraps.
class SnapshotFileSystem final : public FileSystem {
public:
    SnapshotFileSystem(FileSystem& inner, const MemoryFileSystem& memory) : inner_(inner), memory_(memory) {}

    std::vector<Snapshot> snapshots; // [n - 1]: before call n
    bool recording = false;

    SysResult open(const std::string& path, int flags, unsigned mode) override
    {
        before();
        SysResult result = inner_.open(path, flags, mode);
        if (result.ok() && (flags & O_ACCMODE) == O_WRONLY)
            writing_[static_cast<int>(result.value)] = MemoryFileSystem::normalize(path);
        return result;
    }
    SysResult read(int fd, char* buffer, std::size_t size) override { return before(), inner_.read(fd, buffer, size); }
    SysResult write(int fd, const char* data, std::size_t size) override
    {
        return before(), inner_.write(fd, data, size);
    }
    SysResult sync(int fd) override { return before(), inner_.sync(fd); }
    SysResult close(int fd) override
    {
        before();
        writing_.erase(fd);
        return inner_.close(fd);
    }
    SysResult stat(const std::string& path) override { return before(), inner_.stat(path); }
    SysResult fstat(int fd) override { return before(), inner_.fstat(fd); }
    SysResult truncate(int fd) override { return before(), inner_.truncate(fd); }
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override
    {
        return before(), inner_.openAt(directory, name, flags, mode);
    }
    SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) override
    {
        return before(), inner_.makeDirectoryAt(directory, name, mode);
    }
    SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) override
    {
        return before(), inner_.renameAt(fromDirectory, from, toDirectory, to);
    }
    SysResult unlinkAt(int directory, const std::string& name, int flags) override
    {
        return before(), inner_.unlinkAt(directory, name, flags);
    }
    SysResult listDirectory(int directory, std::vector<std::string>& names) override
    {
        return before(), inner_.listDirectory(directory, names);
    }
    SysResult syncFileSystem(int fd) override { return before(), inner_.syncFileSystem(fd); }
    SysResult statAt(int directory, const std::string& name, int flags, FileStatus& status) override
    {
        return before(), inner_.statAt(directory, name, flags, status);
    }
    SysResult lock(int fd) override { return before(), inner_.lock(fd); }

private:
    FileSystem& inner_;
    const MemoryFileSystem& memory_;
    std::map<int, std::string> writing_;

    void before()
    {
        if (!recording)
            return;
        Snapshot snapshot{memory_.files, {}};
        for (const auto& [fd, path] : writing_)
            snapshot.beingWritten.insert(path);
        snapshots.push_back(std::move(snapshot));
    }
};

struct ErrorCase {
    int error;
    const char* text;
};

const std::vector<ErrorCase> Errors = {
    {ENOSPC, "I/O error 28"},
    {EIO, "I/O error 5"},
    {EACCES, "File access denied"},
};

// A shared network folder that goes away: a stale handle, a connection or a
// host that is gone, and the plain I/O error.
const std::vector<ErrorCase> NetworkErrors = {
    {ESTALE, "I/O error 116"},
    {ENOTCONN, "I/O error 107"},
    {EHOSTDOWN, "I/O error 112"},
    {EIO, "I/O error 5"},
};

struct CommandCase {
    const char* name;
    std::function<void(MemoryFileSystem&)> prepare; // the disk and working directory before the first run
    std::function<void(GameState&)> run;
    const std::vector<ErrorCase>* errors = &Errors; // each failing call fails with each of these in turn
};

// Names the command in a failure message instead of dumping its bytes.
void PrintTo(const CommandCase& command, std::ostream* out)
{
    *out << command.name;
}

// Runs the command as the window does: a failure ends it, and the files it
// left open are abandoned. Returns the failure's text, or nothing.
std::optional<std::string> RunLikeTheWindow(GameState& state, const std::function<void(GameState&)>& command)
{
    std::optional<std::string> failure;
    try {
        command(state);
    } catch (const CommandFailure& ended) {
        failure = ended.message();
    }
    state.abandonOpenFiles();
    return failure;
}

// The files without the replacements among them.
std::map<std::string, std::string> WithoutReplacements(const std::map<std::string, std::string>& files)
{
    std::map<std::string, std::string> kept;
    for (const auto& [path, bytes] : files) {
        if (!ReplacedPath(path))
            kept.emplace(path, bytes);
    }
    return kept;
}

// A clean run of a command: how many calls it makes, the files before each
// call, and the files at its end.
struct CleanRun {
    int callCount = 0;
    std::vector<Snapshot> snapshots;
    std::map<std::string, std::string> prepared;
    std::map<std::string, std::string> finalFiles;
};

CleanRun RunCleanly(const CommandCase& command)
{
    CleanRun run;
    MemoryFileSystem cleanMemory;
    command.prepare(cleanMemory);
    run.prepared = cleanMemory.files;
    FailingFileSystem cleanFailing(cleanMemory);
    SnapshotFileSystem clean(cleanFailing, cleanMemory);
    clean.recording = true;
    {
        GameState state(clean, "disk");
        EXPECT_EQ(RunLikeTheWindow(state, command.run), std::nullopt);
    }
    clean.recording = false;
    run.callCount = cleanFailing.totalCalls();
    EXPECT_EQ(static_cast<int>(clean.snapshots.size()), run.callCount);
    run.snapshots = std::move(clean.snapshots);
    run.finalFiles = cleanMemory.files;
    return run;
}

class FailurePointsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FailurePointsTest, EveryCallThatFailsEndsTheCommandCleanly)
{
    const CommandCase& command = GetParam();

    // A clean run gives the call count, the snapshots and the final files.
    const CleanRun clean = RunCleanly(command);
    ASSERT_GT(clean.callCount, 0);
    EXPECT_EQ(WithoutReplacements(clean.finalFiles), clean.finalFiles);

    for (const ErrorCase& e : *command.errors) {
        for (int number = 1; number <= clean.callCount; ++number) {
            SCOPED_TRACE("call " + std::to_string(number) + " fails with " + e.text);
            MemoryFileSystem memory;
            command.prepare(memory);
            FailingFileSystem failing(memory);
            GameState state(failing, "disk");
            failing.failCall(number, e.error);

            EXPECT_EQ(RunLikeTheWindow(state, command.run), e.text);

            EXPECT_EQ(memory.openDescriptors(), 0);
            // Every file as it was before the failing call, a file being
            // written then included: the old bytes, or still absent.
            const Snapshot& before = clean.snapshots[static_cast<std::size_t>(number - 1)];
            const std::map<std::string, std::string> expected = WithoutReplacements(before.files);
            for (const auto& [path, bytes] : memory.files) {
                EXPECT_FALSE(ReplacedPath(path)) << path << " is a replacement left behind";
                if (ReplacedPath(path))
                    continue;
                const auto found = expected.find(path);
                if (found == expected.end()) {
                    ADD_FAILURE() << "a file appeared after the failing call: " << path;
                    continue;
                }
                EXPECT_EQ(bytes, found->second) << path << " changed";
            }
            for (const auto& [path, bytes] : expected)
                EXPECT_TRUE(memory.hasFile(path)) << path << " is gone";

            // The same game state runs the command again once the disk works.
            failing.clearFailures();
            EXPECT_EQ(RunLikeTheWindow(state, command.run), std::nullopt);
            EXPECT_EQ(memory.files, clean.finalFiles);
            EXPECT_EQ(memory.openDescriptors(), 0);
        }
    }
}

// Thrown from the seam where the process dies. It is no std::exception, so
// nothing in the game catches it and nothing is closed or abandoned on its
// way out.
struct Killed {};

// Passes calls on until call number killAt, which throws Killed instead of
// happening; every call after it (a destructor's clean-up) fails at once with
// EIO and reaches nothing, as nothing reaches the disk of a dead process.
class KillingFileSystem final : public FileSystem {
public:
    KillingFileSystem(FileSystem& inner, int killAt) : inner_(inner), killAt_(killAt) {}

    SysResult open(const std::string& path, int flags, unsigned mode) override
    {
        return pass([&] { return inner_.open(path, flags, mode); });
    }
    SysResult read(int fd, char* buffer, std::size_t size) override
    {
        return pass([&] { return inner_.read(fd, buffer, size); });
    }
    SysResult write(int fd, const char* data, std::size_t size) override
    {
        return pass([&] { return inner_.write(fd, data, size); });
    }
    SysResult sync(int fd) override
    {
        return pass([&] { return inner_.sync(fd); });
    }
    SysResult close(int fd) override
    {
        return pass([&] { return inner_.close(fd); });
    }
    SysResult stat(const std::string& path) override
    {
        return pass([&] { return inner_.stat(path); });
    }
    SysResult fstat(int fd) override
    {
        return pass([&] { return inner_.fstat(fd); });
    }
    SysResult truncate(int fd) override
    {
        return pass([&] { return inner_.truncate(fd); });
    }
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override
    {
        return pass([&] { return inner_.openAt(directory, name, flags, mode); });
    }
    SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) override
    {
        return pass([&] { return inner_.makeDirectoryAt(directory, name, mode); });
    }
    SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) override
    {
        return pass([&] { return inner_.renameAt(fromDirectory, from, toDirectory, to); });
    }
    SysResult unlinkAt(int directory, const std::string& name, int flags) override
    {
        return pass([&] { return inner_.unlinkAt(directory, name, flags); });
    }
    SysResult listDirectory(int directory, std::vector<std::string>& names) override
    {
        return pass([&] { return inner_.listDirectory(directory, names); });
    }
    SysResult syncFileSystem(int fd) override
    {
        return pass([&] { return inner_.syncFileSystem(fd); });
    }
    SysResult statAt(int directory, const std::string& name, int flags, FileStatus& status) override
    {
        return pass([&] { return inner_.statAt(directory, name, flags, status); });
    }
    SysResult lock(int fd) override
    {
        return pass([&] { return inner_.lock(fd); });
    }

private:
    FileSystem& inner_;
    int killAt_;
    int calls_ = 0;
    bool dead_ = false;

    template <typename Call>
    SysResult pass(Call call)
    {
        if (dead_)
            return {-1, EIO};
        if (++calls_ == killAt_) {
            dead_ = true;
            throw Killed{};
        }
        return call();
    }
};

TEST_P(FailurePointsTest, AKillAtAnyCallLeavesEveryFileWhole)
{
    const CommandCase& command = GetParam();
    const CleanRun clean = RunCleanly(command);
    ASSERT_GT(clean.callCount, 0);

    // The whole forms of each file: as prepared, as at every moment of the
    // clean run when no file was open for writing (a firm file on a disk that
    // holds the whole market has one form per firm), and as at the end.
    std::map<std::string, std::set<std::string>> whole;
    auto take = [&](const std::map<std::string, std::string>& files) {
        for (const auto& [path, bytes] : WithoutReplacements(files))
            whole[path].insert(bytes);
    };
    take(clean.prepared);
    for (const Snapshot& snapshot : clean.snapshots) {
        if (snapshot.beingWritten.empty())
            take(snapshot.files);
    }
    take(clean.finalFiles);

    for (int number = 1; number <= clean.callCount; ++number) {
        SCOPED_TRACE("killed at call " + std::to_string(number));
        MemoryFileSystem memory;
        command.prepare(memory);
        KillingFileSystem killing(memory, number);
        {
            GameState state(killing, "disk");
            EXPECT_THROW(command.run(state), Killed);
        }

        for (const auto& [path, bytes] : memory.files) {
            if (ReplacedPath(path))
                continue;
            const auto forms = whole.find(path);
            if (forms == whole.end()) {
                ADD_FAILURE() << path << " is no file of the command";
                continue;
            }
            EXPECT_TRUE(forms->second.contains(bytes)) << path << " is cut or empty: \"" << bytes << "\"";
        }
        for (const auto& [path, bytes] : clean.prepared)
            EXPECT_TRUE(memory.hasFile(path)) << path << " is gone";

        // The next start of the program finds the files as the kill left them.
        MemoryFileSystem restarted;
        restarted.directories = memory.directories;
        restarted.files = memory.files;
        {
            GameState state(restarted, "disk");
            EXPECT_EQ(RunLikeTheWindow(state, command.run), std::nullopt);
        }
        EXPECT_EQ(WithoutReplacements(restarted.files), restarted.files) << "a replacement is left";
        EXPECT_EQ(restarted.openDescriptors(), 0);
    }
}

void PrepareEmptyDisk(MemoryFileSystem& memory)
{
    memory.addDirectory("disk");
}

void PrepareRound(MemoryFileSystem& memory)
{
    memory.addDirectory("disk");
    memory.setFile("disk/parameters", "market\r\n2\r\n");
    memory.setFile("disk/decisions", "group 1\r\n");
    memory.setFile("disk/resultfile1", "old results 1");
    memory.setFile("disk/resultfile2", "old results 2");
    memory.setFile("balancefile", OpeningBalanceFile);
}

// Drive a: as each firm's folder in "class" (--folders) for the length of
// one command, so that the folders' look and the firm files' reads go through
// the seam of the state.
class FolderDriveInUse {
public:
    explicit FolderDriveInUse(GameState& state) : state_(state), drive_(state.files.system(), "class", "firm{N}")
    {
        state_.useDrive(drive_);
    }
    ~FolderDriveInUse() { state_.useDiskDirectory(); }
    FolderDriveInUse(const FolderDriveInUse&) = delete;
    FolderDriveInUse& operator=(const FolderDriveInUse&) = delete;

private:
    GameState& state_;
    FolderDrive drive_;
};

void PrepareEmptyClass(MemoryFileSystem& memory)
{
    memory.addDirectory("class");
}

// Two firms' folders after their "Initialize", with firm 1's decisions.
void PrepareClassRound(MemoryFileSystem& memory)
{
    memory.addDirectory("class");
    memory.addDirectory("class/firm1");
    memory.addDirectory("class/firm2");
    memory.setFile("class/firm1/parameters", "market\r\n2\r\n");
    memory.setFile("class/firm1/firmfile", "market21");
    memory.setFile("class/firm1/decisions", "group 1\r\n");
    memory.setFile("class/firm1/resultfile1", "old results 1");
    memory.setFile("class/firm2/firmfile", "market22");
    memory.setFile("class/firm2/resultfile2", "old results 2");
    memory.setFile("balancefile", OpeningBalanceFile);
}

INSTANTIATE_TEST_SUITE_P(BothCommandsInFolders, FailurePointsTest,
                         ::testing::Values(CommandCase{"Initialize", PrepareEmptyClass,
                                                       [](GameState& state) {
                                                           FolderDriveInUse folders(state);
                                                           ScriptedOperator op({"market", "2"});
                                                           // A run after a failed one finds its
                                                           // parameters, and starts anew on them.
                                                           op.confirmations = {true};
                                                           InitializeMarket(state, op);
                                                       },
                                                       &NetworkErrors},
                                           CommandCase{"ReadStudentsDisks", PrepareClassRound,
                                                       [](GameState& state) {
                                                           FolderDriveInUse folders(state);
                                                           ScriptedOperator op;
                                                           FixedSeedRandom random(1987);
                                                           ReadStudentsDisks(state, op, random);
                                                       },
                                                       &NetworkErrors}),
                         [](const ::testing::TestParamInfo<CommandCase>& test) {
                             return std::string(test.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(BothCommands, FailurePointsTest,
                         ::testing::Values(CommandCase{"Initialize", PrepareEmptyDisk,
                                                       [](GameState& state) {
                                                           ScriptedOperator op({"market", "2"});
                                                           InitializeMarket(state, op);
                                                       }},
                                           CommandCase{"ReadStudentsDisks", PrepareRound,
                                                       [](GameState& state) {
                                                           ScriptedOperator op;
                                                           FixedSeedRandom random(1987);
                                                           ReadStudentsDisks(state, op, random);
                                                       }}),
                         [](const ::testing::TestParamInfo<CommandCase>& test) {
                             return std::string(test.param.name);
                         });

} // namespace

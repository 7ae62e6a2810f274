// Every failure point of both commands: for each N, the Nth call into the
// file-system seam fails (with ENOSPC, EIO and EACCES in turn) until N is past
// the last call and the command finishes. Each failed run must give the text
// of that errno, leave no descriptor open, leave every file that was finished
// before the failing call exactly as it was, and let the next command on the
// same game state succeed with the same files as a clean run.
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

#include "game/files/command_failure.h"
#include "game/initialization.h"
#include "game/state.h"
#include "round/round_driver.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/memory_file_system.h"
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

    std::vector<Snapshot> snapshots;  // [n - 1]: before call n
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

struct CommandCase {
    const char* name;
    std::function<void(MemoryFileSystem&)> prepare;  // the disk and working directory before the first run
    std::function<void(GameState&)> run;
};

// Names the command in a failure message instead of dumping its bytes.
void PrintTo(const CommandCase& command, std::ostream* out)
{
    *out << command.name;
}

struct ErrorCase {
    int error;
    const char* text;
};

const ErrorCase Errors[] = {
    {ENOSPC, "I/O error 28"},
    {EIO, "I/O error 5"},
    {EACCES, "File access denied"},
};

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

class FailurePointsTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(FailurePointsTest, EveryCallThatFailsEndsTheCommandCleanly)
{
    const CommandCase& command = GetParam();

    // A clean run gives the call count, the snapshots and the final files.
    MemoryFileSystem cleanMemory;
    command.prepare(cleanMemory);
    FailingFileSystem cleanFailing(cleanMemory);
    SnapshotFileSystem clean(cleanFailing, cleanMemory);
    clean.recording = true;
    {
        GameState state(clean, "disk");
        ASSERT_EQ(RunLikeTheWindow(state, command.run), std::nullopt);
    }
    clean.recording = false;
    const int callCount = cleanFailing.totalCalls();
    ASSERT_EQ(static_cast<int>(clean.snapshots.size()), callCount);
    const std::map<std::string, std::string> finalFiles = cleanMemory.files;

    for (const ErrorCase& e : Errors) {
        for (int number = 1; number <= callCount; ++number) {
            SCOPED_TRACE("call " + std::to_string(number) + " fails with " + e.text);
            MemoryFileSystem memory;
            command.prepare(memory);
            FailingFileSystem failing(memory);
            GameState state(failing, "disk");
            failing.failCall(number, e.error);

            EXPECT_EQ(RunLikeTheWindow(state, command.run), e.text);

            EXPECT_EQ(memory.openDescriptors(), 0);
            const Snapshot& before = clean.snapshots[static_cast<std::size_t>(number - 1)];
            std::set<std::string> names;
            for (const auto& [path, bytes] : memory.files)
                names.insert(path);
            for (const auto& [path, bytes] : before.files) {
                EXPECT_TRUE(names.erase(path)) << path << " is gone";
                if (before.beingWritten.contains(path))
                    continue;
                EXPECT_EQ(memory.file(path), bytes) << path << " was finished before the failure";
            }
            EXPECT_TRUE(names.empty()) << "a file appeared after the failing call: " << *names.begin();

            // The same game state runs the command again once the disk works.
            failing.clearFailures();
            EXPECT_EQ(RunLikeTheWindow(state, command.run), std::nullopt);
            EXPECT_EQ(memory.files, finalFiles);
            EXPECT_EQ(memory.openDescriptors(), 0);
        }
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
                         [](const ::testing::TestParamInfo<CommandCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace

// A round with the instructor's record, stopped dead at every call into the
// file-system seam as a kill would stop it: nothing runs after the call, no
// file is closed or abandoned. Every student's result file is then its whole
// old self or its whole new self, never empty or cut; the record holds a
// folder for the round as soon as any disk file was written, which reads as
// interrupted (or complete, past its last step), and every copy it lists is
// whole. A round played afterwards on the same files goes through.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "game/files/forwarding_file_system.h"
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/recording/command_recorder.h"
#include "record/store/market_record.h"
#include "round/round_driver.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_operator.h"
#include "tests/support/working_directory_guard.h"

namespace {

namespace fs = std::filesystem;

// What a kill is to the program: no std::exception, so nothing in it can
// catch it and go on.
struct Killed {};

// Throws Killed at one call and passes every other call on; it counts them.
// A close is never the call that stops: it also runs from destructors, where
// a kill right after it is the same.
class KillingFileSystem final : public ForwardingFileSystem {
public:
    using ForwardingFileSystem::ForwardingFileSystem;

    int calls = 0;
    int killAt = 0; // 0: never

    SysResult open(const std::string& path, int flags, unsigned mode) override
    {
        return step(), ForwardingFileSystem::open(path, flags, mode);
    }
    SysResult read(int fd, char* buffer, std::size_t size) override
    {
        return step(), ForwardingFileSystem::read(fd, buffer, size);
    }
    SysResult write(int fd, const char* data, std::size_t size) override
    {
        return step(), ForwardingFileSystem::write(fd, data, size);
    }
    SysResult sync(int fd) override { return step(), ForwardingFileSystem::sync(fd); }
    SysResult stat(const std::string& path) override { return step(), ForwardingFileSystem::stat(path); }
    SysResult fstat(int fd) override { return step(), ForwardingFileSystem::fstat(fd); }
    SysResult truncate(int fd) override { return step(), ForwardingFileSystem::truncate(fd); }
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override
    {
        return step(), ForwardingFileSystem::openAt(directory, name, flags, mode);
    }
    SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) override
    {
        return step(), ForwardingFileSystem::makeDirectoryAt(directory, name, mode);
    }
    SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) override
    {
        return step(), ForwardingFileSystem::renameAt(fromDirectory, from, toDirectory, to);
    }
    SysResult unlinkAt(int directory, const std::string& name, int flags) override
    {
        return step(), ForwardingFileSystem::unlinkAt(directory, name, flags);
    }
    SysResult listDirectory(int directory, std::vector<std::string>& names) override
    {
        return step(), ForwardingFileSystem::listDirectory(directory, names);
    }
    SysResult syncFileSystem(int fd) override { return step(), ForwardingFileSystem::syncFileSystem(fd); }

private:
    void step()
    {
        if (++calls == killAt)
            throw Killed{};
    }
};

constexpr int Firms = 3;

// A classroom after "Initialize" of three firms, and a round in it with the
// record on, over a seam that can kill it. Seeds are fixed, so that every
// round writes the same bytes.
class Classroom {
public:
    explicit Classroom(const std::string& folder)
        : disk(folder + "/disk"), root(folder + "/record"), workingDirectory(folder)
    {
    }

    // Plays the round; true when it ran to its end, false when it was killed.
    bool playRound(int killAt)
    {
        killing.killAt = killAt;
        try {
            recorder.begin(CommandKind::Round, state);
            ReadStudentsDisks(state, op, recorder.random(), recorder.figures());
            recorder.finish(state, std::nullopt);
        } catch (const Killed&) {
            return false;
        }
        return true;
    }

    std::string disk;
    std::string root;
    WorkingDirectoryGuard workingDirectory;
    PosixFileSystem posix;
    KillingFileSystem killing{posix};
    RecordingFileSystem recording{killing};
    GameState state{recording, disk};
    std::uint64_t nextSeed = 1000;
    SeedLogRandom random{[this] { return nextSeed++; }};
    CommandRecorder recorder{recording, random, killing, root};
    ScriptedOperator op;
};

// The files of the disk and the working directory, by name.
std::map<std::string, std::string> Files(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder + "/disk"))
        files["disk/" + entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    files["balancefile"] = ReadFileBytes(folder + "/balancefile");
    return files;
}

// The classroom before the round: the disk and balance file of a market just
// initialized, and its record.
void Prepare(const std::string& folder)
{
    fs::create_directories(folder + "/disk");
    WriteFileBytes(folder + "/disk/parameters", "bay\r\n3\r\n");
    WriteFileBytes(folder + "/balancefile", OpeningBalanceFile);
    for (int firm = 1; firm <= Firms; ++firm)
        WriteFileBytes(folder + "/disk/resultfile" + std::to_string(firm), OpeningBalanceSection);
    const std::string market = folder + "/record/20261216-034319-bay";
    fs::create_directories(market + "/01-initialize");
    WriteFileBytes(market + "/market.txt", "bay\n2026-12-16T03:43:19.000000000Z\nsequence 1\n");
    WriteFileBytes(market + "/01-initialize/command.txt", "command initialize\nmarket bay\nstatus complete\n");
}

TEST(KillPoints, AKilledRoundLosesNoStudentsFileAndLeavesAnInterruptedRecord)
{
    ScratchDirectory scratch;
    const std::string cleanFolder = scratch.file("clean");
    Prepare(cleanFolder);
    const std::map<std::string, std::string> before = Files(cleanFolder);
    int callCount = 0;
    std::map<std::string, std::string> after;
    {
        Classroom clean(cleanFolder);
        ASSERT_TRUE(clean.playRound(0));
        callCount = clean.killing.calls;
        after = Files(cleanFolder);
    }
    ASSERT_GT(callCount, 50);
    for (int firm = 1; firm <= Firms; ++firm)
        ASSERT_NE(after.at("disk/resultfile" + std::to_string(firm)),
                  before.at("disk/resultfile" + std::to_string(firm)));

    for (int killAt = 1; killAt <= callCount; ++killAt) {
        SCOPED_TRACE("killed at call " + std::to_string(killAt));
        const std::string folder = scratch.file("kill" + std::to_string(killAt));
        Prepare(folder);
        {
            Classroom room(folder);
            ASSERT_FALSE(room.playRound(killAt));

            // Looked at while the killed program's state is as it was left.
            for (const auto& [name, bytes] : Files(folder)) {
                if (name.ends_with(".hotelsim-new"))
                    continue;
                ASSERT_TRUE(before.contains(name)) << name << " appeared";
                EXPECT_TRUE(bytes == before.at(name) || bytes == after.at(name)) << name << " is neither old nor new";
            }
            PosixFileSystem posix;
            const MarketRecord record(posix, room.root);
            const std::vector<CommandEntry> commands = record.commands(record.markets().back().folder);
            ASSERT_GE(commands.size(), 1u);
            // A disk file written means the round's folder was there before it.
            const bool written = Files(folder) != before;
            if (written) {
                ASSERT_EQ(commands.size(), 2u);
            }
            if (commands.size() == 2) {
                const CommandEntry& round = commands[1];
                EXPECT_TRUE(round.interrupted || round.complete);
                const std::optional<CommandDescription> description = record.describe(round.folder);
                for (const ListedFile& file : description ? description->files : std::vector<ListedFile>{}) {
                    SCOPED_TRACE(file.name);
                    EXPECT_TRUE(file.complete);
                    EXPECT_EQ(record.fileBytes(round.folder, file.firm, file.name), after.at("disk/" + file.name));
                }
            }
            // The killed program's handles go without a word, as its process would.
        }
        // The next round on the same files goes through, and every
        // replacement left behind goes with it.
        {
            Classroom again(folder);
            ASSERT_TRUE(again.playRound(0));
            for (const auto& [name, bytes] : Files(folder))
                EXPECT_FALSE(name.ends_with(".hotelsim-new")) << name << " was left behind";
        }
        fs::remove_all(folder);
    }
}

} // namespace

// The program itself killed with SIGKILL during a round, at a few points, on
// a tmpfs of this test's own private mount namespace: every student's result
// file is then its whole old self or a whole new one, never empty or cut; the
// record lists only whole copies and reads the round as interrupted; and the
// next round goes through and leaves no replacement behind. Where the system
// refuses the namespace, the test says so and is skipped.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "game/files/posix_file_system.h"
#include "record/store/market_record.h"
#include "tests/app/run_program.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int Firms = 3;
const std::string InitializeThree = "1\n\nbay\n3\n\n\n\n\n\n3\n\n";
// The menu's choice and the round's eight notices, then "End".
const std::string RoundOfThree = "2\n\n\n\n\n\n\n\n\n3\n\n";

// Whether the bytes are a whole result file of a round: its three sections,
// and its last line the separator that closes the studies.
bool WholeRoundResultFile(const std::string& bytes)
{
    return bytes.find("INCOME STATEMENT") != std::string::npos && bytes.find("BALANCE") != std::string::npos &&
           bytes.find("market research studies") != std::string::npos && bytes.ends_with(SeparatorBytes);
}

class KilledRoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "a private mount namespace is refused here (unshare: " << std::strerror(errno) << ")";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "mounts cannot be made private here (mount: " << std::strerror(errno) << ")";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64m") != 0)
            GTEST_SKIP() << "a tmpfs cannot be mounted here (mount: " << std::strerror(errno) << ")";
        mounted = true;
        fs::create_directory(folder + "/disk");
        ASSERT_EQ(run(InitializeThree).err, "");
        fs::copy(folder, scratch.file("initialized"), fs::copy_options::recursive);
    }

    void TearDown() override
    {
        if (mounted)
            ::umount(folder.c_str());
    }

    // The classroom as "Initialize" left it.
    void reset()
    {
        for (const auto& entry : fs::directory_iterator(folder))
            fs::remove_all(entry.path());
        fs::copy(scratch.file("initialized"), folder, fs::copy_options::recursive);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = NoDisplay();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(folder + "/data"));
        return environment;
    }

    QStringList arguments() const
    {
        return {QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(folder + "/disk")};
    }

    ProgramOutcome run(const std::string& input) { return RunProgram(arguments(), input, folder, environment()); }

    // Plays a round on the input and kills it: once the program has printed
    // the text, if one is given, then after the time given.
    void killRound(const std::string& input, const std::string& printed, std::chrono::microseconds after)
    {
        QProcess program;
        program.setProcessEnvironment(environment());
        program.setWorkingDirectory(QString::fromStdString(folder));
        program.start(QStringLiteral(HOTELSIM_EXECUTABLE), arguments());
        ASSERT_TRUE(program.waitForStarted(10000));
        program.write(input.data(), static_cast<qint64>(input.size()));
        if (!printed.empty()) {
            std::string output;
            while (output.find(printed) == std::string::npos && program.waitForReadyRead(10000))
                output += program.readAllStandardOutput().toStdString();
            ASSERT_NE(output.find(printed), std::string::npos) << output;
        }
        std::this_thread::sleep_for(after);
        program.kill();
        program.waitForFinished(10000);
    }

    ScratchDirectory scratch;
    std::string folder = scratch.makeDirectory("tmpfs");
    bool mounted = false;
};

TEST_F(KilledRoundTest, AKilledRoundLosesNoStudentsFile)
{
    // The round's notices: one to start, three while the decisions are read,
    // three while the result files are written, one at the end. A notice
    // waits for its line; with fewer lines, the program waits at the next.
    auto dismissing = [](int notices) { return "2\n" + std::string(static_cast<std::size_t>(notices), '\n'); };
    struct Point {
        const char* what;
        std::string input;
        std::string printed;
        std::chrono::microseconds after;
    };
    const Point points[] = {
        {"waiting before the first result file", dismissing(4), "resultfile 1 now", {}},
        {"waiting after the first result file", dismissing(5), "resultfile 2 now", {}},
        {"waiting at the last notice, every file written", dismissing(7), "All results computed", {}},
        // With every line given at once, the kill falls where the round is
        // at that moment: among the writes, renames and the record's steps.
        {"soon after the input", RoundOfThree, "", std::chrono::microseconds(1000)},
        {"a little later", RoundOfThree, "", std::chrono::microseconds(3000)},
        {"later still", RoundOfThree, "", std::chrono::microseconds(6000)},
        {"later yet", RoundOfThree, "", std::chrono::microseconds(10000)},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.what);
        reset();
        std::string opening[Firms + 1];
        for (int firm = 1; firm <= Firms; ++firm)
            opening[firm] = ReadFileBytes(folder + "/disk/resultfile" + std::to_string(firm));

        killRound(point.input, point.printed, point.after);

        PosixFileSystem posix;
        const MarketRecord record(posix, folder + "/data/hotelsim");
        const std::vector<CommandEntry> commands = record.commands(record.markets().at(0).folder);
        std::optional<CommandDescription> description;
        if (commands.size() == 2)
            description = record.describe(commands[1].folder);
        for (int firm = 1; firm <= Firms; ++firm) {
            const std::string name = "resultfile" + std::to_string(firm);
            SCOPED_TRACE(name);
            const std::string bytes = ReadFileBytes(folder + "/disk/" + name);
            EXPECT_TRUE(bytes == opening[firm] || WholeRoundResultFile(bytes)) << bytes.size() << " bytes";
            if (bytes != opening[firm]) {
                ASSERT_EQ(commands.size(), 2u) << "a result file was written before the round's folder was made";
            }
            for (const ListedFile& file : description ? description->files : std::vector<ListedFile>{}) {
                if (file.name == name) {
                    EXPECT_EQ(record.fileBytes(commands[1].folder, firm, name), bytes);
                }
            }
        }
        if (commands.size() == 2) {
            EXPECT_TRUE(commands[1].interrupted || commands[1].complete);
        }

        const ProgramOutcome next = run(RoundOfThree);
        EXPECT_EQ(next.status, 0);
        EXPECT_EQ(next.err, "");
        for (const auto& entry : fs::directory_iterator(folder + "/disk"))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".hotelsim-new")) << entry.path();
        const ProgramOutcome results = RunProgram({QStringLiteral("--results"), QStringLiteral("--console")},
                                                  std::string(), folder, environment());
        EXPECT_EQ(results.status, 0) << results.err;
    }
}

} // namespace

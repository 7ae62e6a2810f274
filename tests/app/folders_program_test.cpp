// A class without sticks through the program itself: the text mode with
// --folders DIR, each firm's disk a folder of its own in DIR. What the folders
// get is held against what the sticks (--disk) get from the same record.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QProcessEnvironment>
#include <QStringList>

#include "game/files/posix_file_system.h"
#include "record/store/market_record.h"
#include "tests/app/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int Firms = 10;

// "Initialize" with ten firms, every notice dismissed, then "End": the
// opening notice, the two boxes, "please insert", one notice per firm and
// the closing one.
const std::string InitializeTen = "1\n\nbay\n10\n" + std::string(1 + Firms + 1, '\n') + "3\n\n";
// One round of ten firms: the opening notice, one per firm's decisions and
// one per firm's results, and the closing one; then "End".
const std::string RoundOfTen = "2\n" + std::string(1 + 2 * Firms + 1, '\n') + "3\n\n";

std::string FirmName(int firm)
{
    return "firm" + std::to_string(firm);
}

std::string ResultName(int firm)
{
    return "resultfile" + std::to_string(firm);
}

// Every file of a folder and its bytes; a folder inside shows as "name/".
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory())
            files.emplace(name + "/", "");
        else
            files.emplace(name, ReadFileBytes(entry.path().string()));
    }
    return files;
}

std::set<std::string> Names(const std::map<std::string, std::string>& files)
{
    std::set<std::string> names;
    for (const auto& [name, bytes] : files)
        names.insert(name);
    return names;
}

class FoldersProgramTest : public ::testing::Test {
protected:
    // Runs the program in the scratch folder with the record in its "data"
    // folder and no display.
    ProgramOutcome run(const QStringList& arguments, const std::string& input, const std::string& data = "data")
    {
        QProcessEnvironment environment = NoDisplay();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file(data)));
        return RunProgram(arguments, input, scratch.path(), environment);
    }

    ProgramOutcome runInFolders(const std::string& input)
    {
        return run({QStringLiteral("--console"), QStringLiteral("--folders"), QString::fromStdString(classFolder)},
                   input);
    }

    std::string folderOf(int firm) const { return classFolder + "/" + FirmName(firm); }

    // The folder of the market's command in the record.
    std::string commandFolder(const std::string& name) const
    {
        const MarketRecord record(posix, scratch.file("data/hotelsim"));
        const std::vector<MarketEntry> markets = record.markets();
        return markets.size() == 1 ? markets.front().folder + "/" + name : std::string();
    }

    // Every firm's folder and its files.
    std::map<int, std::map<std::string, std::string>> classFiles() const
    {
        std::map<int, std::map<std::string, std::string>> files;
        for (int firm = 1; firm <= Firms; ++firm) {
            if (PathExists(folderOf(firm)))
                files.emplace(firm, FolderFiles(folderOf(firm)));
        }
        return files;
    }

    ScratchDirectory scratch;
    std::string classFolder = scratch.makeDirectory("class");
    mutable PosixFileSystem posix;
};

TEST_F(FoldersProgramTest, EachFirmsFolderGetsWhatItsStickWould)
{
    const ProgramOutcome initialized = runInFolders(InitializeTen);
    ASSERT_EQ(initialized.status, 0);
    ASSERT_EQ(initialized.err, "");

    // The same "Initialize" onto one --disk folder, with a record of its own:
    // the bytes each stick would get.
    const std::string stick = scratch.makeDirectory("stick");
    const ProgramOutcome onStick =
        run({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(stick)}, InitializeTen,
            "stick-data");
    ASSERT_EQ(onStick.err, "");
    EXPECT_EQ(initialized.out, onStick.out);

    // Each folder made by the program, 0755 less the umask, with exactly its
    // own files; the parameters only in firm 1's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (int firm = 1; firm <= Firms; ++firm) {
        SCOPED_TRACE(firm);
        struct stat status {};
        ASSERT_EQ(::stat(folderOf(firm).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0755 & ~mask);
        std::map<std::string, std::string> expected = {
            {"firmfile", "bay10" + std::to_string(firm)},
            {ResultName(firm), ReadFileBytes(stick + "/" + ResultName(firm))},
        };
        if (firm == 1)
            expected.emplace("parameters", ReadFileBytes(stick + "/parameters"));
        EXPECT_EQ(FolderFiles(folderOf(firm)), expected);
    }
    EXPECT_EQ(Names(FolderFiles(classFolder)).size(), static_cast<std::size_t>(Firms));
    const std::string parameters = ReadFileBytes(folderOf(1) + "/parameters");
    EXPECT_EQ(parameters, "bay\r\n10\r\n");

    // Two groups hand in decisions files; the round opens them, never
    // changes them.
    WriteFileBytes(folderOf(2) + "/decisions", "group 2\r\n");
    WriteFileBytes(folderOf(7) + "/decisions", "group 7\r\n");

    for (const char* name : {"02-round", "03-round"}) {
        SCOPED_TRACE(name);
        const ProgramOutcome played = runInFolders(RoundOfTen);
        ASSERT_EQ(played.status, 0);
        ASSERT_EQ(played.err, "");

        // The round played again from the record's seeds onto one --disk
        // folder gives the same bytes as the record, and so as the folders.
        const std::string replayed = scratch.makeDirectory(std::string("replay-") + name);
        const ProgramOutcome replay = run({QStringLiteral("--replay"), QString::fromStdString(commandFolder(name)),
                                           QStringLiteral("--disk"), QString::fromStdString(replayed)},
                                          "");
        EXPECT_EQ(replay.status, 0) << replay.err;
        std::string same;
        for (int firm = 1; firm <= Firms; ++firm)
            same += ResultName(firm) + ": the same bytes as the record\n";
        EXPECT_EQ(replay.out, same);

        for (int firm = 1; firm <= Firms; ++firm) {
            SCOPED_TRACE(firm);
            std::set<std::string> names = {"firmfile", ResultName(firm)};
            if (firm == 1)
                names.insert("parameters");
            if (firm == 2 || firm == 7)
                names.insert("decisions");
            const std::map<std::string, std::string> files = FolderFiles(folderOf(firm));
            EXPECT_EQ(Names(files), names);
            EXPECT_EQ(files.at(ResultName(firm)), ReadFileBytes(replayed + "/" + ResultName(firm)));
            EXPECT_EQ(files.at("firmfile"), "bay10" + std::to_string(firm));
        }
        EXPECT_EQ(ReadFileBytes(folderOf(1) + "/parameters"), parameters);
        EXPECT_EQ(ReadFileBytes(folderOf(2) + "/decisions"), "group 2\r\n");
        EXPECT_EQ(ReadFileBytes(folderOf(7) + "/decisions"), "group 7\r\n");
    }

    // A group's folder lost: --reissue makes it again with what it should hold.
    const std::string resultBefore = ReadFileBytes(folderOf(3) + "/" + ResultName(3));
    fs::remove_all(folderOf(3));
    const ProgramOutcome reissued = run({QStringLiteral("--reissue"), QStringLiteral("3"), QStringLiteral("--folders"),
                                         QString::fromStdString(classFolder)},
                                        "\n");
    EXPECT_EQ(reissued.status, 0);
    EXPECT_EQ(reissued.err, "");
    EXPECT_EQ(reissued.out, "I am writing the files of students firm 3 again now\nFirm 3: firmfile, resultfile3 "
                            "(round 2) written to " +
                                folderOf(3) + ".\n");
    EXPECT_EQ(FolderFiles(folderOf(3)),
              (std::map<std::string, std::string>{{"firmfile", "bay103"}, {ResultName(3), resultBefore}}));
}

TEST_F(FoldersProgramTest, AMissingFolderEndsTheRoundAtItsFirm)
{
    ASSERT_EQ(runInFolders(InitializeTen).err, "");
    WriteFileBytes(folderOf(5) + "/decisions", "group 5\r\n");
    fs::remove_all(folderOf(4));
    const std::map<int, std::map<std::string, std::string>> before = classFiles();

    // The opening notice and those of firms 1 to 3's decisions; firm 4's
    // folder is looked for right after the last of them.
    const ProgramOutcome played = runInFolders("2\n" + std::string(1 + 3, '\n') + "3\n\n");
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.err, "No disk in drive a:.\n  " + folderOf(4) + "\n");
    EXPECT_NE(played.out.find("I am reading the decisions of students group 3 now\n1 Initialize\n"), std::string::npos)
        << played.out;
    EXPECT_EQ(played.out.find("group 4"), std::string::npos) << played.out;

    // Nothing written: firms 5 to 10 (and the others) as they were, and no
    // folder made for firm 4.
    EXPECT_EQ(classFiles(), before);
    EXPECT_FALSE(PathExists(folderOf(4)));
}

TEST_F(FoldersProgramTest, TheFolderNamePatternNamesEachFolder)
{
    const ProgramOutcome initialized =
        run({QStringLiteral("--console"), QStringLiteral("--folders"), QString::fromStdString(classFolder),
             QStringLiteral("--folder-name"), QStringLiteral("Team {N}")},
            "1\n\nbay\n2\n\n\n\n\n3\n\n");
    EXPECT_EQ(initialized.status, 0);
    EXPECT_EQ(initialized.err, "");
    EXPECT_EQ(Names(FolderFiles(classFolder)), (std::set<std::string>{"Team 1/", "Team 2/"}));
    EXPECT_EQ(Names(FolderFiles(classFolder + "/Team 1")),
              (std::set<std::string>{"parameters", "firmfile", "resultfile1"}));
    EXPECT_EQ(Names(FolderFiles(classFolder + "/Team 2")), (std::set<std::string>{"firmfile", "resultfile2"}));

    // A folder that is not there is a usage error before anything runs.
    const ProgramOutcome missing =
        run({QStringLiteral("--console"), QStringLiteral("--folders"), QString::fromStdString(scratch.file("nowhere"))},
            "3\n\n");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "hotelsim: --folders: " + scratch.file("nowhere") + " does not exist\n");
}

} // namespace

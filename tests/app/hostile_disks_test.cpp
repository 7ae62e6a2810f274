// What students can leave in their folders and on their disks, through the
// program itself: a firm's folder that is a link or no folder at all, a
// parameters file that counts other firms, leftovers at the names the program
// writes under, and decisions that are no files. Nothing leads out of the
// class's folder, one firm's disk stops no more than it must, and every text
// says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>

#include <QProcessEnvironment>
#include <QStringList>

#include "game/files/posix_file_system.h"
#include "record/store/market_record.h"
#include "tests/app/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// "Initialize" of bay with three firms, every notice dismissed, then "End".
const std::string InitializeThree = "1\n\nbay\n3\n\n\n\n\n\n3\n\n";
// A whole round of three firms, then "End".
const std::string RoundOfThree = "2\n\n\n\n\n\n\n\n\n3\n\n";

// Everything below a folder, as one map: a file's bytes, and in place of
// bytes "-> TARGET" for a link, "(folder)", "(fifo)" or "(socket)".
std::map<std::string, std::string> Tree(const std::string& folder)
{
    std::map<std::string, std::string> found;
    if (!fs::exists(fs::symlink_status(folder)))
        return found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status))
            found[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (fs::is_directory(status))
            found[name] = "(folder)";
        else if (fs::is_fifo(status))
            found[name] = "(fifo)";
        else if (fs::is_socket(status))
            found[name] = "(socket)";
        else
            found[name] = ReadFileBytes(entry.path().string());
    }
    return found;
}

class HostileDisksTest : public ::testing::Test {
protected:
    // Runs the program in the scratch folder with the record in "data".
    ProgramOutcome run(QStringList arguments, const std::string& input)
    {
        QProcessEnvironment environment = NoDisplay();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
        return RunProgram(arguments, input, scratch.path(), environment);
    }

    // The same with --folders and the class's folder after the arguments.
    ProgramOutcome inFolders(QStringList arguments, const std::string& input)
    {
        arguments << QStringLiteral("--folders") << QString::fromStdString(classFolder);
        return run(arguments, input);
    }

    // A fresh class of three firms, initialized, and a fresh record.
    void initializeAfresh()
    {
        fs::remove_all(classFolder);
        fs::remove_all(outside);
        fs::remove_all(scratch.file("data"));
        fs::create_directory(classFolder);
        fs::create_directory(outside);
        const ProgramOutcome initialized = inFolders({QStringLiteral("--console")}, InitializeThree);
        ASSERT_EQ(initialized.err, "");
    }

    std::string folderOf(int firm) const { return classFolder + "/firm" + std::to_string(firm); }

    const MarketRecord record() const { return MarketRecord(posix, scratch.file("data/hotelsim")); }

    ScratchDirectory scratch;
    const std::string classFolder = scratch.file("class");
    // Where a student's link leads: the instructor's own files, say.
    const std::string outside = scratch.file("outside");
    mutable PosixFileSystem posix;
};

// A firm's folder that is a link, wherever it leads, or no folder at all is no
// disk: every command that would write there stops at it, before anything of
// that firm or a later one is written, and says why.
TEST_F(HostileDisksTest, AFirmsFolderThatIsNoFolderIsNoDisk)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> plant;
        std::string note;
    };
    const Case cases[] = {
        {"a link to a folder outside",
         [&](const std::string& folder) { fs::create_directory_symlink(outside + "/firm2", folder); },
         "a link, not a folder"},
        {"a link to another firm's folder",
         [&](const std::string& folder) { fs::create_directory_symlink("firm3", folder); }, "a link, not a folder"},
        {"a link that leads nowhere",
         [&](const std::string& folder) { fs::create_directory_symlink(outside + "/gone", folder); },
         "a link that leads nowhere"},
        {"a FIFO", [](const std::string& folder) { ASSERT_EQ(::mkfifo(folder.c_str(), 0644), 0); }, "not a folder"},
        {"a file", [](const std::string& folder) { WriteFileBytes(folder, "notes"); }, "not a folder"},
    };
    // Each command as far as firm 2's folder is due: the notices before it.
    struct Command {
        const char* what;
        QStringList arguments;
        std::string input;
    };
    const Command commands[] = {
        {"a round", {QStringLiteral("--console")}, "2\n\n\n" + std::string("3\n\n")},
        {"--finish", {QStringLiteral("--finish")}, "\n"},
        {"--reissue", {QStringLiteral("--reissue"), QStringLiteral("2")}, "\n"},
        // Firm 1's folder holds the market: a new one starts on it.
        {"Initialize", {QStringLiteral("--console")}, "1\n\nbay\n3\n\nnew market\n\n\n3\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initializeAfresh();
        // A round that stopped at firm 2 (see LeftoversAtTheNamesWrittenUnder),
        // for --finish to finish.
        fs::create_directories(folderOf(2) + "/.resultfile2.hotelsim-new/work");
        ASSERT_NE(inFolders({QStringLiteral("--console")}, RoundOfThree).err, "");
        fs::remove_all(folderOf(2) + "/.resultfile2.hotelsim-new");
        // The firm's own folder goes outside, and something else takes its place.
        fs::rename(folderOf(2), outside + "/firm2");
        c.plant(folderOf(2));
        const std::map<std::string, std::string> outsideBefore = Tree(outside);
        const std::map<std::string, std::string> firm3Before = Tree(folderOf(3));
        const std::map<std::string, std::string> firm1Before = Tree(folderOf(1));
        const fs::file_status planted = fs::symlink_status(folderOf(2));

        for (const Command& command : commands) {
            SCOPED_TRACE(command.what);
            const ProgramOutcome outcome = inFolders(command.arguments, command.input);
            EXPECT_EQ(outcome.err, "No disk in drive a:.\n  " + folderOf(2) + " (" + c.note + ")\n");
            EXPECT_EQ(Tree(outside), outsideBefore);
            EXPECT_EQ(Tree(folderOf(3)), firm3Before);
            EXPECT_EQ(fs::symlink_status(folderOf(2)).type(), planted.type());
            // Only "Initialize" writes firm 1's files, before firm 2's are due.
            if (std::string(command.what) != "Initialize") {
                EXPECT_EQ(Tree(folderOf(1)), firm1Before);
            }
        }
    }
}

// Firm 1's students hold the parameters file: a number of firms or a name
// changed there would drop firms from the round, add some, or play none and
// say all results were computed. The firm file beside it and the instructor's
// record know the market, and the round stops before it draws a decision or
// writes a file, with sticks as with folders, and with a fixed folder that
// holds a firm file.
TEST_F(HostileDisksTest, ARoundPlaysTheMarketItWasInitializedAs)
{
    // Where firm 1's folder is drive a:: itself, in --folders; the one stick
    // in; the fixed folder of --disk.
    enum class Drive { Folders, Stick, Fixed };
    struct Case {
        const char* what;
        std::string parameters;
        std::optional<std::string> firmFile; // firm 1's; none: removed
        std::string text;
        Drive drive = Drive::Folders;
    };
    const std::string otherName = "The parameters file says market bax; the firm file beside it says market bay.";
    const std::string noFirmFile = "The parameters file has no firm file beside it to name its market.";
    const Case cases[] = {
        {"one firm fewer", "bay\r\n2\r\n", "bay31", "The parameters file says 2 firms; market bay has 3."},
        {"and the firm file to match", "bay\r\n2\r\n", "bay21", "The parameters file says 2 firms; market bay has 3."},
        {"one firm", "bay\r\n1\r\n", "bay11", "The parameters file says 1 firm; market bay has 3."},
        {"no firms", "bay\r\n0\r\n", "bay31", "The parameters file says 0 firms; market bay has 3."},
        {"one firm more", "bay\r\n4\r\n", "bay41", "The parameters file says 4 firms; market bay has 3."},
        {"another name and no firms", "bax\r\n0\r\n", "bay31", otherName},
        {"another name and as many firms", "bax\r\n3\r\n", "bay31", otherName},
        {"an empty parameters file", "", "bay31",
         "The parameters file names no market; the firm file beside it says market bay."},
        {"a name of many megabytes", std::string(3 * 1024 * 1024, 'b'), "bay31",
         "The file is larger than the program ever writes it.\n  a:parameters is " + folderOf(1) + "/parameters"},
        {"the firm file removed, and another name", "bax\r\n1\r\n", std::nullopt, noFirmFile},
        {"a firm file of no market", "bay\r\n1\r\n", "bay", noFirmFile},
        {"on a stick, another name and no firms", "bax\r\n0\r\n", "bay31", otherName, Drive::Stick},
        {"on a stick, one firm fewer", "bay\r\n2\r\n", "bay21", "The parameters file says 2 firms; market bay has 3.",
         Drive::Stick},
        {"on a stick, the firm file removed", "bax\r\n1\r\n", std::nullopt, noFirmFile, Drive::Stick},
        {"in a fixed folder, another name and no firms", "bax\r\n0\r\n", "bay31", otherName, Drive::Fixed},
        {"in a fixed folder, one firm fewer", "bay\r\n2\r\n", "bay31",
         "The parameters file says 2 firms; market bay has 3.", Drive::Fixed},
    };
    // The stick is a bind mount of firm 1's folder in a mount namespace of
    // this process's own, where the system allows one.
    const std::string media = scratch.file("media");
    const bool sticks =
        ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    initializeAfresh();
    const std::map<std::string, std::string> initialized = Tree(classFolder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.drive == Drive::Stick && !sticks) {
            std::cout << "[  SKIPPED ] " << c.what << ": no private mount namespace here\n";
            continue;
        }
        WriteFileBytes(folderOf(1) + "/parameters", c.parameters);
        fs::remove(folderOf(1) + "/firmfile");
        if (c.firmFile)
            WriteFileBytes(folderOf(1) + "/firmfile", *c.firmFile);
        const std::map<std::string, std::string> before = Tree(classFolder);

        ProgramOutcome played;
        if (c.drive == Drive::Fixed) {
            played = run({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(folderOf(1))},
                         "2\n\n3\n\n");
        } else if (c.drive == Drive::Stick) {
            fs::create_directories(media + "/s1");
            ASSERT_EQ(::mount(folderOf(1).c_str(), (media + "/s1").c_str(), nullptr, MS_BIND, nullptr), 0)
                << std::strerror(errno);
            played = run({QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(media)},
                         "2\n\n3\n\n");
            ASSERT_EQ(::umount2((media + "/s1").c_str(), MNT_DETACH), 0) << std::strerror(errno);
        } else {
            played = inFolders({QStringLiteral("--console")}, "2\n\n3\n\n");
        }
        EXPECT_EQ(played.err, c.text + "\n");
        EXPECT_EQ(played.out.find("decisions of students group"), std::string::npos) << played.out;
        EXPECT_EQ(Tree(classFolder), before);
        // Nothing was written, so the record keeps nothing of it either.
        EXPECT_EQ(record().commands(record().markets().at(0).folder).size(), 1u);
    }

    // Put right, the round plays all three firms.
    WriteFileBytes(folderOf(1) + "/parameters", "bay\r\n3\r\n");
    WriteFileBytes(folderOf(1) + "/firmfile", "bay31");
    const ProgramOutcome played = inFolders({QStringLiteral("--console")}, RoundOfThree);
    EXPECT_EQ(played.err, "");
    for (int firm = 1; firm <= 3; ++firm) {
        const std::string result = "firm" + std::to_string(firm) + "/resultfile" + std::to_string(firm);
        EXPECT_NE(Tree(classFolder).at(result), initialized.at(result)) << result;
    }

    // A fixed folder made by hand, with no firm file, is played as its
    // parameters say, no firm included: nothing there knows better.
    const std::string handMade = scratch.file("by-hand");
    fs::create_directory(handMade);
    WriteFileBytes(handMade + "/parameters", "bax\r\n0\r\n");
    const ProgramOutcome byHand =
        run({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(handMade)}, "2\n\n3\n\n");
    EXPECT_EQ(byHand.err, "");
    EXPECT_NE(byHand.out.find("All results computed."), std::string::npos) << byHand.out;
    EXPECT_EQ(Tree(handMade), (std::map<std::string, std::string>{{"parameters", "bax\r\n0\r\n"}}));
}

// Whatever stands at the hidden name a file is written under is a leftover
// the next write removes, unless it is a folder that holds something; and a
// decisions entry that is no file is passed over, as a missing one is, since
// the round never reads it. One firm's disk so stops nobody else's round.
TEST_F(HostileDisksTest, LeftoversAndDecisionsThatAreNoFilesStopNoRound)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& leftover)> plant;
        std::string err; // "" where the round ends with every firm's results
    };
    const Case cases[] = {
        {"an empty folder", [](const std::string& leftover) { fs::create_directory(leftover); }, ""},
        {"a FIFO", [](const std::string& leftover) { ASSERT_EQ(::mkfifo(leftover.c_str(), 0644), 0); }, ""},
        {"a socket", [](const std::string& leftover) { MakeSocket(leftover); }, ""},
        {"a link to a file outside",
         [&](const std::string& leftover) { fs::create_symlink(outside + "/notes", leftover); }, ""},
        {"a folder that holds a file",
         [](const std::string& leftover) {
             fs::create_directory(leftover);
             WriteFileBytes(leftover + "/work", "a student's");
         },
         "A folder is in the way of the file to be written: remove it.\n  " + scratch.file("class") +
             "/firm2/.resultfile2.hotelsim-new\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initializeAfresh();
        WriteFileBytes(outside + "/notes", "the instructor's");
        const std::string leftover = folderOf(2) + "/.resultfile2.hotelsim-new";
        c.plant(leftover);
        ASSERT_EQ(::mkfifo((folderOf(1) + "/decisions").c_str(), 0644), 0);
        MakeSocket(folderOf(2) + "/decisions");
        fs::create_symlink("/dev/zero", folderOf(3) + "/decisions");
        const std::map<std::string, std::string> before = Tree(classFolder);

        const ProgramOutcome played = inFolders({QStringLiteral("--console")}, RoundOfThree);
        EXPECT_EQ(played.err, c.err);
        EXPECT_EQ(Tree(outside), (std::map<std::string, std::string>{{"notes", "the instructor's"}}));
        const std::map<std::string, std::string> after = Tree(classFolder);
        // Firm 1's results are written before firm 2's leftover is met.
        for (int firm = 1; firm <= 3; ++firm) {
            const std::string result = "firm" + std::to_string(firm) + "/resultfile" + std::to_string(firm);
            const bool written = c.err.empty() || firm == 1;
            EXPECT_EQ(after.at(result) != before.at(result), written) << result;
        }
        // The decisions entries stay as the students left them.
        EXPECT_EQ(after.at("firm1/decisions"), "(fifo)");
        EXPECT_EQ(after.at("firm2/decisions"), "(socket)");
        EXPECT_EQ(after.at("firm3/decisions"), "-> /dev/zero");
        EXPECT_EQ(after.count("firm2/.resultfile2.hotelsim-new"), c.err.empty() ? 0u : 1u);
        if (!c.err.empty())
            continue;
        // The record notes what the round passed over.
        const std::string round = record().commands(record().markets().at(0).folder).at(1).folder;
        const std::string description = ReadFileBytes(round + "/command.txt");
        for (int firm = 1; firm <= 3; ++firm) {
            EXPECT_NE(description.find("\nnote the decisions of firm " + std::to_string(firm) +
                                       " were passed over: not a regular file\n"),
                      std::string::npos)
                << description;
        }
    }
}

// A student's own file of the game may be anything but a file: a link to a
// device, to the instructor's own files, to one nobody may write, a FIFO, a
// socket. Written anew, it is replaced by a file of its own, and nothing it
// leads to is opened or touched; so it stops nobody's round, and neither
// does a decisions file that leads somewhere. Only a folder in a file's
// place cannot be replaced, and the round says so and names it.
TEST_F(HostileDisksTest, AGameFileThatIsNoFileIsReplacedAndWhatItLeadsToIsUntouched)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> plant;
    };
    const Case cases[] = {
        {"a link to /dev/null", [](const std::string& file) { fs::create_symlink("/dev/null", file); }},
        {"a link to the instructor's file",
         [&](const std::string& file) { fs::create_symlink(outside + "/notes", file); }},
        {"a link to a file nobody may write",
         [](const std::string& file) { fs::create_symlink("/proc/version", file); }},
        {"a link that leads nowhere", [&](const std::string& file) { fs::create_symlink(outside + "/gone", file); }},
        {"a FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a socket", [](const std::string& file) { MakeSocket(file); }},
    };
    const auto regular = [](const std::string& file) { return fs::is_regular_file(fs::symlink_status(file)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        initializeAfresh();
        WriteFileBytes(outside + "/notes", "the instructor's");
        ASSERT_EQ(::chmod((outside + "/notes").c_str(), 0600), 0);
        const std::map<std::string, std::string> outsideBefore = Tree(outside);
        // The file goes, and what the student planted takes its place.
        const auto plantAt = [&](const std::string& file) {
            fs::remove(file);
            c.plant(file);
        };

        // A round: firm 2's and firm 3's result files, and a decisions file
        // that leads to what firm 3's students planted.
        plantAt(folderOf(2) + "/resultfile2");
        plantAt(folderOf(3) + "/resultfile3");
        fs::create_symlink(folderOf(3) + "/resultfile3", folderOf(1) + "/decisions");
        const ProgramOutcome played = inFolders({QStringLiteral("--console")}, RoundOfThree);
        EXPECT_EQ(played.err, "");
        EXPECT_NE(played.out.find("All results computed."), std::string::npos) << played.out;
        for (int firm = 2; firm <= 3; ++firm) {
            const std::string result = folderOf(firm) + "/resultfile" + std::to_string(firm);
            EXPECT_TRUE(regular(result)) << result;
            EXPECT_NE(ReadFileBytes(result).find("INCOME STATEMENT"), std::string::npos) << result;
            struct stat info {};
            ASSERT_EQ(::stat(result.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0644u) << result;
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folderOf(1) + "/decisions")));

        // "Initialize" again over firm 1's parameters and firm file.
        plantAt(folderOf(1) + "/parameters");
        plantAt(folderOf(1) + "/firmfile");
        const ProgramOutcome initialized = inFolders({QStringLiteral("--console")}, InitializeThree);
        EXPECT_EQ(initialized.err, "");
        EXPECT_EQ(ReadFileBytes(folderOf(1) + "/parameters"), "bay\r\n3\r\n");
        EXPECT_EQ(ReadFileBytes(folderOf(1) + "/firmfile"), "bay31");
        EXPECT_TRUE(regular(folderOf(1) + "/parameters") && regular(folderOf(1) + "/firmfile"));

        EXPECT_EQ(Tree(outside), outsideBefore);
    }

    // A folder at a result file's name is no file to replace: the round stops
    // there, names it, and leaves later firms as they were.
    initializeAfresh();
    fs::remove(folderOf(2) + "/resultfile2");
    fs::create_directory(folderOf(2) + "/resultfile2");
    const std::map<std::string, std::string> firm3Before = Tree(folderOf(3));
    const ProgramOutcome played = inFolders({QStringLiteral("--console")}, RoundOfThree);
    EXPECT_EQ(played.err, "I/O error 21.\n  a:resultfile2 is " + folderOf(2) + "/resultfile2 (Is a directory)\n");
    EXPECT_EQ(Tree(folderOf(3)), firm3Before);
    EXPECT_TRUE(fs::is_directory(folderOf(2) + "/resultfile2"));
}

// What a round reads from firm 1's disk is read only where it is a file of
// its own: a link at parameters is never followed, wherever it leads, and a
// parameters file of many megabytes is not read on.
TEST_F(HostileDisksTest, AParametersFileThatIsNoFileIsNotRead)
{
    initializeAfresh();
    WriteFileBytes(outside + "/parameters", "bay\r\n3\r\n");
    fs::remove(folderOf(1) + "/parameters");
    fs::create_symlink(outside + "/parameters", folderOf(1) + "/parameters");
    const std::map<std::string, std::string> before = Tree(classFolder);
    const ProgramOutcome linked = inFolders({QStringLiteral("--console")}, "2\n\n3\n\n");
    EXPECT_EQ(linked.err, "Not a regular file.\n  a:parameters is " + folderOf(1) + "/parameters\n");
    EXPECT_EQ(Tree(classFolder), before);
}

} // namespace

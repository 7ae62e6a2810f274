// The program in text mode with up to four sticks, end to end: in a private mount
// namespace of this test process, bind mounts below a media folder stand for
// the sticks, mounted and unmounted between the notices as an instructor
// swaps them. Where the system refuses the namespace, the test says so and is
// skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "tests/support/opening_balance.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

const std::string MenuText = "1 Initialize\n2 Read Students Disks\n3 End\n";

// The program, driven line by line: each step waits for the text the
// program must print next, then acts and answers.
class TextModeSession {
public:
    // The instructor's record goes into the working directory's "data", so
    // that each test keeps a record of its own.
    TextModeSession(const QStringList& arguments, const std::string& workingDirectory)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(workingDirectory + "/data"));
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(workingDirectory));
        process_.start(QStringLiteral(HOTELSIM_EXECUTABLE), arguments);
        if (!process_.waitForStarted(10000))
            ADD_FAILURE() << "the program did not start";
    }

    ~TextModeSession()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Waits until the program has printed the text next; false after ten
    // seconds without it.
    bool expect(const std::string& text)
    {
        const std::string wanted = read_ + text;
        for (int i = 0; i < 100 && output_.size() < wanted.size(); ++i) {
            process_.waitForReadyRead(100);
            output_ += process_.readAllStandardOutput().toStdString();
        }
        if (output_.compare(0, wanted.size(), wanted) != 0) {
            ADD_FAILURE() << "expected next: " << text << "\nthe program printed:\n" << output_.substr(read_.size());
            return false;
        }
        read_ = wanted;
        return true;
    }

    // Waits until the program has printed a whole line more, and returns it
    // without its LF; empty after ten seconds without one.
    std::string nextLine()
    {
        for (int i = 0; i < 100 && output_.find('\n', read_.size()) == std::string::npos; ++i) {
            process_.waitForReadyRead(100);
            output_ += process_.readAllStandardOutput().toStdString();
        }
        const std::size_t end = output_.find('\n', read_.size());
        if (end == std::string::npos)
            return std::string();
        const std::string line = output_.substr(read_.size(), end - read_.size());
        read_ = output_.substr(0, end + 1);
        return line;
    }

    // Waits for half a second and says whether the program printed nothing.
    bool silent()
    {
        process_.waitForReadyRead(500);
        output_ += process_.readAllStandardOutput().toStdString();
        return output_.size() == read_.size();
    }

    void answer(const std::string& line) { process_.write((line + "\n").c_str()); }

    // Ends the input and waits for the program to end.
    int finish(std::string& errors)
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            return -1;
        output_ += process_.readAllStandardOutput().toStdString();
        errors = process_.readAllStandardError().toStdString();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    const std::string& unread() const { return output_; }

private:
    QProcess process_;
    std::string output_;
    std::string read_;
};

// Chooses Initialize on the menu and answers its questions with the market
// and the number of firms, up to the notice that asks for a disk.
bool StartInitialize(TextModeSession& program, const std::string& market, const std::string& firms)
{
    const std::pair<std::string, std::string> steps[] = {
        {MenuText, "1"},
        {"initialize the game\n", ""},
        {"what market do you want to initialize?\nname [market]\n", market},
        {"how many firms are there in this market?\nnumber [number]\n", firms},
    };
    for (const auto& [text, line] : steps) {
        if (!program.expect(text))
            return false;
        program.answer(line);
    }
    return program.expect("please insert a disk with enough space\n");
}

// Reads the line of the question before a new market goes on a disk, which
// names where that disk's class stands (at a time that varies), and checks
// how it begins and ends; returns it.
std::string NewMarketQuestion(TextModeSession& program, const std::string& lead)
{
    const std::string asked = program.nextLine();
    EXPECT_EQ(asked.substr(0, lead.size()), lead);
    EXPECT_TRUE(asked.ends_with(". Start a new market on it?")) << asked;
    return asked;
}

// Chooses End on the menu and waits for the goodbye.
bool ChooseEnd(TextModeSession& program)
{
    if (!program.expect(MenuText))
        return false;
    program.answer("3");
    return program.expect("see ya later aligator\n");
}

std::vector<std::string> FilesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class UsbSticksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Mounts made from here on are this process's own and vanish with it.
        if (::unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "a private mount namespace is refused here (unshare: " << std::strerror(errno)
                         << "); the sticks cannot be simulated";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "mounts cannot be made private here (mount: " << std::strerror(errno) << ")";
        scratch.makeDirectory("media");
        for (int stick = 1; stick <= 4; ++stick) {
            sticks.push_back(scratch.makeDirectory("stick" + std::to_string(stick)));
            mountPoints.push_back(scratch.makeDirectory("media/s" + std::to_string(stick)));
        }
        if (::mount(sticks[0].c_str(), mountPoints[0].c_str(), nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "bind mounts are refused here (mount: " << std::strerror(errno) << ")";
        plugged[0] = true;
        unplug(1);
    }

    void TearDown() override
    {
        for (int stick = 1; stick <= static_cast<int>(mountPoints.size()); ++stick)
            unplug(stick);
    }

    // Stick n goes into its own slot below the media folder, or comes out.
    void plug(int stick)
    {
        ASSERT_EQ(::mount(sticks[stick - 1].c_str(), mountPoints[stick - 1].c_str(), nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
        plugged[stick - 1] = true;
    }
    void unplug(int stick)
    {
        if (!plugged[stick - 1])
            return;
        ASSERT_EQ(::umount2(mountPoints[stick - 1].c_str(), MNT_DETACH), 0) << std::strerror(errno);
        plugged[stick - 1] = false;
    }
    void swap(int out, int in)
    {
        unplug(out);
        plug(in);
    }

    // "Initialize" of Bay with three firms, each on its own stick put in at
    // its notice, up to the menu; firm 3's stick stays in.
    bool initializeBay(TextModeSession& program)
    {
        if (!StartInitialize(program, "Bay", "3"))
            return false;
        plug(1);
        program.answer("");
        for (int firm = 1; firm <= 3; ++firm) {
            if (!program.expect("I am initializing students firm " + std::to_string(firm) + " now\n"))
                return false;
            if (firm > 1)
                swap(firm - 1, firm);
            program.answer("");
        }
        if (!program.expect("Now press the button read students disk\n"))
            return false;
        program.answer("");
        return true;
    }

    ScratchDirectory scratch;
    std::string work = scratch.makeDirectory("work");
    std::vector<std::string> sticks;      // what each stick holds, outside the media folder
    std::vector<std::string> mountPoints; // where each stick is mounted
    bool plugged[4] = {false, false, false, false};
};

TEST_F(UsbSticksTest, InitializeAndARoundWithThreeSticksSwappedBetweenNotices)
{
    TextModeSession program(
        {QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(scratch.file("media"))}, work);
    ASSERT_TRUE(StartInitialize(program, "Bay", "3"));
    plug(1);
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 1 now\n"));
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 2 now\n"));
    swap(1, 2);
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 3 now\n"));
    // No stick for a while: the program waits, then goes on by itself.
    unplug(2);
    program.answer("");
    ASSERT_TRUE(program.expect("Insert the disk of firm 3.\n"));
    EXPECT_TRUE(program.silent());
    plug(3);
    ASSERT_TRUE(program.expect("Now press the button read students disk\n"));
    program.answer("");
    ASSERT_TRUE(program.expect(MenuText));
    EXPECT_EQ(ReadFileBytes(sticks[2] + "/resultfile3"), OpeningBalanceSection);

    program.answer("2");
    ASSERT_TRUE(program.expect("Simulating how to read the students decisions\n"));
    swap(3, 1);
    program.answer("");
    for (int firm = 1; firm <= 3; ++firm) {
        ASSERT_TRUE(program.expect("I am reading the decisions of students group " + std::to_string(firm) + " now\n"));
        // The next firm's decisions are opened as soon as this notice goes.
        if (firm < 3)
            swap(firm, firm + 1);
        program.answer("");
    }
    // Firm 3's stick is still in when firm 1's results are due: the wrong one.
    ASSERT_TRUE(program.expect("Computing and writing students resultfile 1 now\n"));
    program.answer("");
    ASSERT_TRUE(program.expect("This disk holds firm 3 of market Bay. Insert the disk of firm 1.\n"));
    EXPECT_TRUE(program.silent());
    swap(3, 1);
    for (int firm = 2; firm <= 3; ++firm) {
        ASSERT_TRUE(program.expect("Computing and writing students resultfile " + std::to_string(firm) + " now\n"));
        swap(firm - 1, firm);
        program.answer("");
    }
    ASSERT_TRUE(program.expect("All results computed.Now Press End and go into the resultfiles on the disk\n"));
    program.answer("");
    ASSERT_TRUE(ChooseEnd(program));
    std::string errors;
    EXPECT_EQ(program.finish(errors), 0);
    EXPECT_EQ(errors, "");

    EXPECT_EQ(FilesIn(sticks[0]), (std::vector<std::string>{"firmfile", "parameters", "resultfile1"}));
    EXPECT_EQ(ReadFileBytes(sticks[0] + "/parameters"), "Bay\r\n3\r\n");
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE("stick " + std::to_string(firm));
        const std::string& stick = sticks[firm - 1];
        const std::string resultName = "resultfile" + std::to_string(firm);
        if (firm > 1) {
            EXPECT_EQ(FilesIn(stick), (std::vector<std::string>{"firmfile", resultName}));
        }
        EXPECT_EQ(ReadFileBytes(stick + "/firmfile"), "Bay3" + std::to_string(firm));
        // The round's result file: the income statement, then the balance
        // sheet that the balance file holds, then the studies.
        const std::string result = ReadFileBytes(stick + "/" + resultName);
        EXPECT_EQ(result.rfind(SeparatorBytes, 0), 0u);
        EXPECT_NE(result.find(OpeningBalanceSection + SeparatorBytes), std::string::npos);
        EXPECT_EQ(result.substr(result.size() - 2), "\r\n");
    }
    EXPECT_EQ(FilesIn(work), (std::vector<std::string>{"balancefile", "data"}));
    EXPECT_EQ(FilesIn(scratch.file("media/s1")), std::vector<std::string>{});
}

// All three sticks in at once, as on a hub: the parameters are read from firm
// 1's stick without a question, and every firm's stick is found by its firm
// file, also while another stick was put in after it. With only another
// firm's stick in, the round waits for firm 1's.
TEST_F(UsbSticksTest, TheDueFirmsStickIsTakenWhereverItIsAmongTheOthers)
{
    TextModeSession program(
        {QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(scratch.file("media"))}, work);
    ASSERT_TRUE(initializeBay(program));
    ASSERT_TRUE(program.expect(MenuText));

    // Firm 3's stick alone: the parameters file is on firm 1's.
    program.answer("2");
    ASSERT_TRUE(program.expect("Simulating how to read the students decisions\n"));
    program.answer("");
    ASSERT_TRUE(program.expect(
        "This disk holds firm 3 of market Bay. Insert the disk of firm 1: it holds the parameters file.\n"));
    EXPECT_TRUE(program.silent());
    // The other two go in beside it, firm 1's first: it is taken.
    plug(1);
    plug(2);
    for (int firm = 1; firm <= 3; ++firm) {
        ASSERT_TRUE(program.expect("I am reading the decisions of students group " + std::to_string(firm) + " now\n"));
        program.answer("");
    }
    for (int firm = 1; firm <= 3; ++firm) {
        ASSERT_TRUE(program.expect("Computing and writing students resultfile " + std::to_string(firm) + " now\n"));
        // Stick 3 is put in again, after stick 2: firm 2's stick is meant all
        // the same, with no wait.
        if (firm == 2) {
            unplug(3);
            plug(3);
        }
        program.answer("");
    }
    ASSERT_TRUE(program.expect("All results computed.Now Press End and go into the resultfiles on the disk\n"));
    program.answer("");
    ASSERT_TRUE(ChooseEnd(program));
    std::string errors;
    EXPECT_EQ(program.finish(errors), 0);
    EXPECT_EQ(errors, "");
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE("stick " + std::to_string(firm));
        const std::string result = ReadFileBytes(sticks[firm - 1] + "/resultfile" + std::to_string(firm));
        // This round's results: the income statement comes first.
        EXPECT_EQ(result.rfind(SeparatorBytes, 0), 0u);
        EXPECT_EQ(ReadFileBytes(sticks[firm - 1] + "/firmfile"), "Bay3" + std::to_string(firm));
    }
}

// Sticks in a hub from the start: the parameters are read from firm 1's
// stick and every firm's stick is found by its firm file, with no question;
// with firm 1's stick missing among the others, the round waits for it
// rather than ask which stick is drive a:.
TEST_F(UsbSticksTest, ARoundWithTheSticksInAtTheStart)
{
    TextModeSession program(
        {QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(scratch.file("media"))}, work);
    ASSERT_TRUE(initializeBay(program));
    struct Case {
        const char* name;
        std::vector<int> in; // when the round is chosen
        std::string wait;    // after the opening notice; firm 1's stick then goes in
    };
    const Case cases[] = {
        {"every stick in", {1, 2, 3}, ""},
        {"firm 1's stick missing", {2, 3}, "Insert the disk of firm 1: it holds the parameters file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int stick = 1; stick <= 3; ++stick) {
            const bool in = std::find(c.in.begin(), c.in.end(), stick) != c.in.end();
            if (in && !plugged[stick - 1])
                plug(stick);
            if (!in)
                unplug(stick);
        }
        std::vector<std::string> before;
        for (int firm = 1; firm <= 3; ++firm)
            before.push_back(ReadFileBytes(sticks[firm - 1] + "/resultfile" + std::to_string(firm)));
        ASSERT_TRUE(program.expect(MenuText));
        program.answer("2");
        ASSERT_TRUE(program.expect("Simulating how to read the students decisions\n"));
        program.answer("");
        if (!c.wait.empty()) {
            ASSERT_TRUE(program.expect(c.wait));
            EXPECT_TRUE(program.silent());
            plug(1);
        }
        for (int firm = 1; firm <= 3; ++firm) {
            ASSERT_TRUE(
                program.expect("I am reading the decisions of students group " + std::to_string(firm) + " now\n"));
            program.answer("");
        }
        for (int firm = 1; firm <= 3; ++firm) {
            ASSERT_TRUE(program.expect("Computing and writing students resultfile " + std::to_string(firm) + " now\n"));
            program.answer("");
        }
        ASSERT_TRUE(program.expect("All results computed.Now Press End and go into the resultfiles on the disk\n"));
        program.answer("");
        for (int firm = 1; firm <= 3; ++firm) {
            SCOPED_TRACE("stick " + std::to_string(firm));
            const std::string result = ReadFileBytes(sticks[firm - 1] + "/resultfile" + std::to_string(firm));
            EXPECT_EQ(result.rfind(SeparatorBytes, 0), 0u);
            EXPECT_NE(result, before[firm - 1]);
        }
        EXPECT_EQ(ReadFileBytes(sticks[0] + "/parameters"), "Bay\r\n3\r\n");
    }
    ASSERT_TRUE(ChooseEnd(program));
    std::string errors;
    EXPECT_EQ(program.finish(errors), 0);
    EXPECT_EQ(errors, "");
}

// A second class started with the default name of the first: firm 2's stick
// of the first class is asked about before it is written, naming where that
// class stands, and "Keep waiting" then Stop leaves it as it was.
TEST_F(UsbSticksTest, AStickOfAnotherClassOfTheSameNameIsAskedAbout)
{
    TextModeSession program(
        {QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(scratch.file("media"))}, work);
    ASSERT_TRUE(initializeBay(program));
    const std::vector<std::string> firm2Files = FilesIn(sticks[1]);
    const std::string firm2Result = ReadFileBytes(sticks[1] + "/resultfile2");
    // Firm 1 of the new class has a new stick.
    swap(3, 4);
    ASSERT_TRUE(StartInitialize(program, "Bay", "3"));
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 1 now\n"));
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 2 now\n"));
    swap(4, 2);
    program.answer("");
    NewMarketQuestion(program, "s2 holds firm 2 of market Bay, initialized ");
    ASSERT_TRUE(program.expect("New market/Keep waiting [Keep waiting]\n"));
    program.answer("");
    ASSERT_TRUE(program.expect("This disk holds firm 2 of another market named Bay. Insert the disk of firm 2.\n"));
    EXPECT_TRUE(program.silent());
    program.answer("\x1b");
    ASSERT_TRUE(program.expect("Firm 1 is initialized; firms 2 and 3 are not.\nStop here and leave the disks as "
                               "they are?\nstop or keep waiting [keep waiting]\n"));
    program.answer("stop");
    ASSERT_TRUE(program.expect("The initialization of Bay stopped after firm 1: firms 2 and 3 are not initialized. "
                               "Initialize the market again to give every firm its files.\n"));
    ASSERT_TRUE(ChooseEnd(program));
    std::string errors;
    EXPECT_EQ(program.finish(errors), 0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(FilesIn(sticks[1]), firm2Files);
    EXPECT_EQ(ReadFileBytes(sticks[1] + "/firmfile"), "Bay32");
    EXPECT_EQ(ReadFileBytes(sticks[1] + "/resultfile2"), firm2Result);
    EXPECT_EQ(ReadFileBytes(sticks[3] + "/parameters"), "Bay\r\n3\r\n");
    EXPECT_EQ(ReadFileBytes(sticks[3] + "/firmfile"), "Bay31");
}

// A class on its sticks, and the keys that used to spoil it: "Initialize"
// with firm 1's stick in asks before its parameters go on it, and a re-issue
// of firm 2 onto firm 3's stick is refused, "use" included.
TEST_F(UsbSticksTest, NoKeySpoilsAClassOnItsSticks)
{
    {
        TextModeSession program(
            {QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(scratch.file("media"))},
            work);
        ASSERT_TRUE(initializeBay(program));
        swap(3, 1);
        // Another market started by mistake with firm 1's stick in.
        ASSERT_TRUE(StartInitialize(program, "Oops", "2"));
        program.answer("");
        const std::string asked = NewMarketQuestion(program, "s1 holds firm 1 of market Bay, initialized ");
        ASSERT_TRUE(program.expect("New market/Stop [Stop]\n"));
        program.answer("");
        ASSERT_TRUE(ChooseEnd(program));
        std::string errors;
        EXPECT_EQ(program.finish(errors), 0);
        EXPECT_EQ(errors, asked.substr(0, asked.size() - std::string(". Start a new market on it?").size()) +
                              ": nothing was written.\n");
        EXPECT_EQ(ReadFileBytes(sticks[0] + "/parameters"), "Bay\r\n3\r\n");
        EXPECT_EQ(ReadFileBytes(sticks[0] + "/firmfile"), "Bay31");
    }
    swap(1, 3);
    const std::vector<std::string> firm3Files = FilesIn(sticks[2]);
    const std::string firm3Result = ReadFileBytes(sticks[2] + "/resultfile3");
    TextModeSession reissue({QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--media"),
                             QString::fromStdString(scratch.file("media"))},
                            work);
    ASSERT_TRUE(reissue.expect("I am writing the files of students firm 2 again now\n"));
    reissue.answer("");
    ASSERT_TRUE(reissue.expect("This disk holds firm 3 of market Bay. Insert the disk of firm 2.\n"));
    reissue.answer("use");
    ASSERT_TRUE(reissue.expect("Not understood; still waiting. [Esc then Enter cancels]\n"));
    std::string errors;
    EXPECT_EQ(reissue.finish(errors), 1);
    EXPECT_EQ(errors, "No disk in drive a:.\n");
    EXPECT_EQ(FilesIn(sticks[2]), firm3Files);
    EXPECT_EQ(ReadFileBytes(sticks[2] + "/firmfile"), "Bay33");
    EXPECT_EQ(ReadFileBytes(sticks[2] + "/resultfile3"), firm3Result);
}

// A fixed folder (--disk) that is a stick's mount point: with the stick
// pulled while a notice waits, nothing goes into the bare folder.
TEST_F(UsbSticksTest, AFixedFolderThatWasAMountPointIsNeverWrittenBare)
{
    plug(1);
    TextModeSession program(
        {QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(mountPoints[0])}, work);
    ASSERT_TRUE(StartInitialize(program, "Bay", "2"));
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 1 now\n"));
    program.answer("");
    ASSERT_TRUE(program.expect("I am initializing students firm 2 now\n"));
    unplug(1);
    program.answer("");
    ASSERT_TRUE(ChooseEnd(program));
    std::string errors;
    EXPECT_EQ(program.finish(errors), 0);
    EXPECT_EQ(errors, "No disk in drive a:.\n");
    EXPECT_EQ(FilesIn(mountPoints[0]), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(sticks[0]), (std::vector<std::string>{"firmfile", "parameters", "resultfile1"}));
    EXPECT_EQ(ReadFileBytes(sticks[0] + "/firmfile"), "Bay21");
}

} // namespace

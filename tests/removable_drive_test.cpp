// Drive a: as the stick in the computer: the wait for a disk, the disk mounted
// last since the previous notice, the operator's choice, and the firm-file
// check, over a made-up mount table and sticks kept in memory.
#include "game/drives/removable_drive.h"

#include <gtest/gtest.h>

#include <deque>

#include "game/files/memory_file_system.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scripted_operator.h"

namespace {

class RemovableDriveTest : public ::testing::Test {
protected:
    RemovableDriveTest()
    {
        files.addDirectory("media");
        for (const char* folder : {"media/s1", "media/s2", "media/s3"})
            files.addDirectory(folder);
        drive.setOperator(&op);
    }

    // A rule that finds every firm file but firm 2's wrong.
    static std::optional<FirmFileNames> WantFirm2(const std::string& firmFile)
    {
        if (firmFile == "Bay32")
            return std::nullopt;
        return ParseFirmFile(firmFile);
    }

    MemoryFileSystem files;
    FakeVolumes volumes;
    ScriptedOperator op;
    RemovableDrive drive{volumes, files, ""};
};

TEST_F(RemovableDriveTest, WaitsForADiskAndGoesOnWithTheOneThatCame)
{
    drive.setDueFirm(2);
    op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        volumes.plug("media/s2");
        return std::nullopt;
    };
    EXPECT_EQ(drive.diskFolder(), "media/s2");
    EXPECT_EQ(op.events, std::vector<OperatorEvent>{Wait("Insert the disk of firm 2.")});
}

TEST_F(RemovableDriveTest, CancellingTheWaitLeavesNoDisk)
{
    op.onWait = [](const std::string&) -> std::optional<DiskWaitEnd> { return DiskWaitEnd::Cancelled; };
    EXPECT_EQ(drive.diskFolder(), std::nullopt);
    EXPECT_EQ(op.events, std::vector<OperatorEvent>{Wait("Insert a disk.")});
    // Outside a command there is no operator to wait with.
    drive.setOperator(nullptr);
    EXPECT_EQ(drive.diskFolder(), std::nullopt);
    EXPECT_EQ(op.events.size(), 1u);
}

TEST_F(RemovableDriveTest, TakesTheDiskMountedLastSinceThePreviousNotice)
{
    // An earlier notice, dismissed with no disk in.
    drive.noticeDismissed();
    volumes.plug("media/s1");
    drive.noticeDismissed();
    EXPECT_EQ(drive.diskFolder(), "media/s1");
    // During the next notice the operator adds two sticks; the later one is meant.
    volumes.plug("media/s3");
    volumes.plug("media/s2");
    drive.noticeDismissed();
    EXPECT_EQ(drive.diskFolder(), "media/s2");
    // Between two notices every statement uses the same disk.
    volumes.plug("media/s4");
    EXPECT_EQ(drive.diskFolder(), "media/s2");
    // s4 came after the previous notice was dismissed.
    drive.noticeDismissed();
    EXPECT_EQ(drive.diskFolder(), "media/s4");
    // Nothing new since: the operator is asked.
    drive.noticeDismissed();
    op.choices.push_back(1);
    EXPECT_EQ(drive.diskFolder(), "media/s3");
    EXPECT_EQ(op.events, (std::vector<OperatorEvent>{Choose("Which disk is drive a: for the parameters file?",
                                                            {{"s1", "media/s1", "no firm file"},
                                                             {"s3", "media/s3", "no firm file"},
                                                             {"s2", "media/s2", "no firm file"},
                                                             {"s4", "media/s4", "no firm file"}})}));
}

TEST_F(RemovableDriveTest, LetsTheOperatorChooseWhenNoDiskIsNew)
{
    const std::vector<DiskOption> options{{"FIRM 1", "media/s1", "no firm file"}, {"s2", "media/s2", "no firm file"}};
    struct Case {
        const char* name;
        bool noticesBefore; // two notices came first, so new disks are known
        std::optional<std::size_t> choice;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"the first look of the run", false, 1, "media/s2"},
        {"after notices with no swap", true, 0, "media/s1"},
        {"cancelled", true, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeVolumes table;
        table.plug("media/s1", "FIRM 1");
        table.plug("media/s2");
        RemovableDrive fresh(table, files, "");
        ScriptedOperator chooser;
        fresh.setOperator(&chooser);
        if (c.noticesBefore) {
            fresh.noticeDismissed();
            fresh.noticeDismissed();
        }
        chooser.choices.push_back(c.choice);
        EXPECT_EQ(fresh.diskFolder(), c.folder);
        EXPECT_EQ(chooser.events,
                  std::vector<OperatorEvent>{Choose("Which disk is drive a: for the parameters file?", options)});
    }
}

TEST_F(RemovableDriveTest, TheFirmFileCheckWaitsForTheRightDisk)
{
    files.setFile("media/s1/firmfile", "Bay31");
    files.setFile("media/s2/firmfile", "Bay32");
    files.setFile("media/s3/firmfile", "Bay33");
    volumes.plug("media/s1");
    drive.setDueFirm(2);
    op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        // A wrong disk comes first and is passed over; then the right one.
        volumes.plug("media/s3");
        EXPECT_FALSE(volumes.volumes.empty());
        volumes.plug("media/s2");
        return std::nullopt;
    };
    EXPECT_TRUE(drive.requireFirmDisk(WantFirm2, WrongDiskUse::Never, "Bay"));
    EXPECT_EQ(op.events,
              std::vector<OperatorEvent>{Wait("This disk holds firm 1 of market Bay. Insert the disk of firm 2.")});
    EXPECT_EQ(drive.diskFolder(), "media/s2");
}

TEST_F(RemovableDriveTest, TheWrongDiskPulledAndPluggedAgainIsStillWrong)
{
    files.setFile("media/s1/firmfile", "Bay31");
    volumes.plug("media/s1");
    drive.setDueFirm(2);
    int polls = 0;
    op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        volumes.pull("media/s1");
        volumes.plug("media/s1");
        return std::nullopt;
    };
    EXPECT_THROW(drive.requireFirmDisk(
                     [&](const std::string& firmFile) {
                         ++polls;
                         return WantFirm2(firmFile);
                     },
                     WrongDiskUse::Never, "Bay"),
                 std::logic_error);
    EXPECT_EQ(polls, 2);
}

TEST_F(RemovableDriveTest, TheFirmFileCheckEnds)
{
    struct Case {
        const char* name;
        std::optional<std::string> firmFile; // on the disk in the drive
        WrongDiskUse use;
        std::optional<DiskWaitEnd> end; // what the operator does at the wait
        bool result;
        std::vector<OperatorEvent> events;
    };
    const OperatorEvent wrongWait = Wait("This disk holds firm 3 of market Bay. Insert the disk of firm 2.");
    const OperatorEvent wrongWaitWithUse =
        Wait("This disk holds firm 3 of market Bay. Insert the disk of firm 2.", true);
    const Case cases[] = {
        {"the right disk", "Bay32", WrongDiskUse::Never, std::nullopt, true, {}},
        {"no firm file", std::nullopt, WrongDiskUse::Never, std::nullopt, true, {}},
        {"a firm file that says nothing", "hello", WrongDiskUse::Never, std::nullopt, true, {}},
        {"cancelled", "Bay33", WrongDiskUse::Never, DiskWaitEnd::Cancelled, false, {wrongWait}},
        {"use this disk, after the question that names both firms",
         "Bay33",
         WrongDiskUse::Asked,
         DiskWaitEnd::UseThisDisk,
         true,
         {wrongWaitWithUse,
          Question("s1 holds firm 3 of Bay. Put firm 2's files on it, so that it holds firm 2 from now on?", "Use it",
                   "Keep waiting")}},
        {"another market",
         "Sea42",
         WrongDiskUse::Never,
         DiskWaitEnd::Cancelled,
         false,
         {Wait("This disk holds firm 2 of market Sea. Insert the disk of firm 2.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem stick;
        stick.addDirectory("media");
        stick.addDirectory("media/s1");
        if (c.firmFile)
            stick.setFile("media/s1/firmfile", *c.firmFile);
        FakeVolumes table;
        table.plug("media/s1");
        RemovableDrive fresh(table, stick, "");
        ScriptedOperator waiter;
        waiter.onWait = [&](const std::string&) { return c.end; };
        fresh.setOperator(&waiter);
        fresh.setDueFirm(2);
        // "Use it" at the question that names both firms.
        waiter.confirmations = {true};
        EXPECT_EQ(fresh.requireFirmDisk(WantFirm2, c.use, "Bay"), c.result);
        EXPECT_EQ(waiter.events, c.events);
    }
}

TEST_F(RemovableDriveTest, AFirmFileThatIsNoPlainFileIsNotRead)
{
    files.addDirectory("media/s1/firmfile");
    volumes.plug("media/s1");
    EXPECT_TRUE(drive.requireFirmDisk(WantFirm2, WrongDiskUse::Never, "Bay"));
    EXPECT_TRUE(op.events.empty());
}

// Which stick ends the firm check, and when the operator is asked: firm 2
// is due, the drive has just taken the stick named first (the one mounted
// last since the notice), and more may be in or come.
TEST_F(RemovableDriveTest, TheDueFirmsStickIsTakenWheneverItIsIn)
{
    struct Stick {
        const char* folder;
        std::optional<std::string> firmFile;
    };
    struct Case {
        const char* name;
        std::vector<Stick> before; // in at the notice, mounted in this order
        std::vector<Stick> during; // put in during the wait, if there is one
        std::vector<OperatorEvent> events;
        std::optional<std::string> folder; // drive a: afterwards
    };
    const OperatorEvent wrongWait = Wait("This disk holds firm 1 of market Bay. Insert the disk of firm 2.");
    const Case cases[] = {
        {"the right stick alone", {{"media/s2", "Bay32"}}, {}, {}, "media/s2"},
        {"the right stick beside the wrong one, mounted first",
         {{"media/s2", "Bay32"}, {"media/s1", "Bay31"}},
         {},
         {},
         "media/s2"},
        {"the right stick among three",
         {{"media/s1", "Bay31"}, {"media/s2", "Bay32"}, {"media/s3", "Bay33"}},
         {},
         {},
         "media/s2"},
        {"firm 2 of another market does not count",
         {{"media/s1", "Bay31"}, {"media/s2", "Sea32"}},
         {{"media/s3", "Bay32"}},
         {Choose("Which disk is drive a: for firm 2?",
                 {{"s1", "media/s1", "firm 1 of Bay"}, {"s2", "media/s2", "firm 2 of Sea"}}),
          Wait("This disk holds firm 2 of market Sea. Insert the disk of firm 2.")},
         "media/s3"},
        {"a blank stick in before the wait does not end it",
         {{"media/s3", std::nullopt}, {"media/s1", "Bay31"}},
         {{"media/s2", "Bay32"}},
         {Choose("Which disk is drive a: for firm 2?",
                 {{"s3", "media/s3", "no firm file"}, {"s1", "media/s1", "firm 1 of Bay"}}),
          wrongWait},
         "media/s2"},
        {"a blank stick put in during the wait ends it",
         {{"media/s1", "Bay31"}},
         {{"media/s3", std::nullopt}},
         {wrongWait},
         "media/s3"},
        {"a wrong stick put in during the wait does not end it",
         {{"media/s1", "Bay31"}},
         {{"media/s3", "Bay33"}, {"media/s2", "Bay32"}},
         {wrongWait},
         "media/s2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem sticks;
        sticks.addDirectory("media");
        FakeVolumes table;
        for (const std::vector<Stick>* group : {&c.before, &c.during}) {
            for (const Stick& stick : *group) {
                sticks.addDirectory(stick.folder);
                if (stick.firmFile)
                    sticks.setFile(std::string(stick.folder) + "/firmfile", *stick.firmFile);
            }
        }
        for (const Stick& stick : c.before)
            table.plug(stick.folder);
        RemovableDrive fresh(table, sticks, "");
        ScriptedOperator waiter;
        fresh.setOperator(&waiter);
        fresh.setDueFirm(2);
        // The choice, where it comes, takes the wrong stick (listed last).
        waiter.choices.push_back(c.before.size() - 1);
        waiter.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
            for (const Stick& stick : c.during)
                table.plug(stick.folder);
            return std::nullopt;
        };
        EXPECT_TRUE(fresh.requireFirmDisk(WantFirm2, WrongDiskUse::Never, "Bay"));
        EXPECT_EQ(waiter.events, c.events);
        EXPECT_EQ(fresh.diskFolder(), c.folder);
    }
}

TEST_F(RemovableDriveTest, TheChoiceNamesTheDueFirmAndIsAskedOncePerNotice)
{
    volumes.plug("media/s1");
    volumes.plug("media/s2");
    drive.setDueFirm(3);
    op.choices.push_back(0);
    EXPECT_EQ(drive.diskFolder(), "media/s1");
    // The chosen stick is pulled and put back (a new mounting): the answer
    // holds, and the stick passed over does not become drive a:.
    volumes.pull("media/s1");
    int looks = 0;
    op.onWait = [&](const std::string&) -> std::optional<DiskWaitEnd> {
        ++looks;
        volumes.plug("media/s1");
        return std::nullopt;
    };
    EXPECT_EQ(drive.diskFolder(), "media/s1");
    EXPECT_EQ(op.events, (std::vector<OperatorEvent>{
                             Choose("Which disk is drive a: for firm 3?",
                                    {{"s1", "media/s1", "no firm file"}, {"s2", "media/s2", "no firm file"}}),
                             Wait("Insert the disk of firm 3.")}));
    EXPECT_EQ(looks, 1);
    // After the next notice, with no stick new, the operator is asked again.
    drive.noticeDismissed();
    drive.setDueFirm(0);
    op.events.clear();
    op.choices.push_back(1);
    EXPECT_EQ(drive.diskFolder(), "media/s1");
    EXPECT_EQ(op.events, (std::vector<OperatorEvent>{
                             Choose("Which disk is drive a: for the parameters file?",
                                    {{"s2", "media/s2", "no firm file"}, {"s1", "media/s1", "no firm file"}})}));
}

TEST_F(RemovableDriveTest, TheChoiceAnswersForTheSticksAsTheOperatorLastSawThem)
{
    volumes.plug("media/s1");
    volumes.plug("media/s2");
    drive.setDueFirm(1);
    // While the question is open, s1 is pulled and s3 put in: the second
    // line is now s3.
    op.onChoose = [&] {
        volumes.pull("media/s1");
        volumes.plug("media/s3");
    };
    op.choices.push_back(1);
    EXPECT_EQ(drive.diskFolder(), "media/s3");
}

// What "Use this disk" may do depends on what the wrong stick holds: a
// round never offers it, a re-issue only for another market's stick, and
// "Initialize" for another firm of its own market only after a question that
// names both firms. "Keep waiting" there goes back to the wait.
TEST_F(RemovableDriveTest, UseThisDiskFollowsWhatTheStickHolds)
{
    const std::string question =
        "s1 holds firm 3 of Bay. Put firm 2's files on it, so that it holds firm 2 from now on?";
    struct Case {
        const char* name;
        std::string firmFile; // on the one stick in
        WrongDiskUse use;
        std::deque<DiskWaitEnd> waits; // what the operator does at each wait, in turn
        std::deque<bool> answers;      // to the question
        bool result;
        std::vector<OperatorEvent> events;
    };
    const OperatorEvent bayWait = Wait("This disk holds firm 3 of market Bay. Insert the disk of firm 2.");
    const OperatorEvent bayWaitWithUse = Wait("This disk holds firm 3 of market Bay. Insert the disk of firm 2.", true);
    const OperatorEvent seaWaitWithUse = Wait("This disk holds firm 3 of market Sea. Insert the disk of firm 2.", true);
    const Case cases[] = {
        {"a round: never offered", "Bay33", WrongDiskUse::Never, {DiskWaitEnd::Cancelled}, {}, false, {bayWait}},
        {"a re-issue onto another firm of the market: never offered",
         "Bay33",
         WrongDiskUse::OtherMarket,
         {DiskWaitEnd::Cancelled},
         {},
         false,
         {bayWait}},
        {"a re-issue onto another market's stick: used without a question",
         "Sea33",
         WrongDiskUse::OtherMarket,
         {DiskWaitEnd::UseThisDisk},
         {},
         true,
         {seaWaitWithUse}},
        {"Initialize onto another market's stick: used without a question",
         "Sea33",
         WrongDiskUse::Asked,
         {DiskWaitEnd::UseThisDisk},
         {},
         true,
         {seaWaitWithUse}},
        {"Initialize onto another firm of the market: used after the question",
         "Bay33",
         WrongDiskUse::Asked,
         {DiskWaitEnd::UseThisDisk},
         {true},
         true,
         {bayWaitWithUse, Question(question, "Use it", "Keep waiting")}},
        {"Initialize onto another firm of the market: Keep waiting waits again",
         "Bay33",
         WrongDiskUse::Asked,
         {DiskWaitEnd::UseThisDisk, DiskWaitEnd::Cancelled},
         {false},
         false,
         {bayWaitWithUse, Question(question, "Use it", "Keep waiting"), bayWaitWithUse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem stick;
        stick.addDirectory("media");
        stick.addDirectory("media/s1");
        stick.setFile("media/s1/firmfile", c.firmFile);
        FakeVolumes table;
        table.plug("media/s1");
        RemovableDrive fresh(table, stick, "");
        ScriptedOperator waiter;
        waiter.waitEnds = c.waits;
        waiter.confirmations = c.answers;
        fresh.setOperator(&waiter);
        fresh.setDueFirm(2);
        EXPECT_EQ(fresh.requireFirmDisk(WantFirm2, c.use, "Bay"), c.result);
        EXPECT_EQ(waiter.events, c.events);
        EXPECT_TRUE(waiter.confirmations.empty());
        // Nothing is written by the drive: the stick holds what it held.
        EXPECT_EQ(stick.file("media/s1/firmfile"), c.firmFile);
    }
}

// The parameters file is on firm 1's stick: the wait says so, and among
// several sticks the one of firm 1 is drive a:, of the market in play where
// two hold a firm 1.
TEST_F(RemovableDriveTest, TheParametersFileIsOnFirm1sStick)
{
    const auto notFirm1 = [](const std::string& firmFile) -> std::optional<FirmFileNames> {
        const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
        if (names && names->firm != 1)
            return names;
        return std::nullopt;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> sticks; // folder and firm file, mounted in order
        std::optional<std::string> preferred;
        std::vector<OperatorEvent> events;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"firm 1's among others",
         {{"media/s1", "Bay32"}, {"media/s2", "Bay31"}, {"media/s3", "Bay33"}},
         "Bay",
         {},
         "media/s2"},
        {"firm 1's of the market in play", {{"media/s1", "Sea31"}, {"media/s2", "Bay31"}}, "Bay", {}, "media/s2"},
        {"firm 1's of two markets, none in play",
         {{"media/s1", "Sea31"}, {"media/s2", "Bay31"}},
         std::nullopt,
         {Choose("Which disk is drive a: for the parameters file?",
                 {{"s1", "media/s1", "firm 1 of Sea", true}, {"s2", "media/s2", "firm 1 of Bay", true}})},
         "media/s1"},
        {"another firm's alone",
         {{"media/s1", "Bay32"}},
         "Bay",
         {Wait("This disk holds firm 2 of market Bay. Insert the disk of firm 1: it holds the parameters file.")},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem sticks;
        sticks.addDirectory("media");
        FakeVolumes table;
        for (const auto& [folder, firmFile] : c.sticks) {
            sticks.addDirectory(folder);
            sticks.setFile(std::string(folder) + "/firmfile", firmFile);
            table.plug(folder);
        }
        RemovableDrive fresh(table, sticks, "");
        ScriptedOperator waiter;
        waiter.onWait = [](const std::string&) { return DiskWaitEnd::Cancelled; };
        waiter.choices.push_back(0);
        fresh.setOperator(&waiter);
        fresh.setDueFirm(0, ParametersUse::Read);
        fresh.setPreferredMarket(c.preferred);
        EXPECT_EQ(fresh.requireFirmDisk(notFirm1, WrongDiskUse::Never, std::string()), c.folder.has_value());
        EXPECT_EQ(waiter.events, c.events);
        if (c.folder) {
            EXPECT_EQ(fresh.diskFolder(), c.folder);
        }
    }
    struct Text {
        int dueFirm;
        ParametersUse use;
        std::string text;
    };
    const Text texts[] = {
        {0, ParametersUse::Write, "Insert the disk of firm 1, which will hold the parameters file."},
        {0, ParametersUse::Read, "Insert the disk of firm 1: it holds the parameters file."},
        {0, ParametersUse::Unsaid, "Insert a disk."},
        {3, ParametersUse::Read, "Insert the disk of firm 3."},
    };
    for (const Text& t : texts) {
        drive.setDueFirm(t.dueFirm, t.use);
        EXPECT_EQ(drive.insertText(), t.text);
    }
}

// Once a firm's files are written, Cancel on the choice asks as a wait does:
// "Stop" ends the command as stopped, with how far it got.
TEST_F(RemovableDriveTest, CancelOnTheChoiceAfterWrittenFilesStopsTheCommand)
{
    files.setFile("media/s1/firmfile", "Bay31");
    volumes.plug("media/s1");
    volumes.plug("media/s2");
    drive.noticeDismissed();
    drive.noticeDismissed();
    drive.setDueFirm(2);
    drive.setWritten({FirmWork::RoundResults, 1, 3, "Bay"});
    op.choices = {std::nullopt, std::nullopt};
    op.stopAnswers = {false, true};
    try {
        drive.requireFirmDisk(WantFirm2, WrongDiskUse::Never, "Bay");
        ADD_FAILURE() << "not stopped";
    } catch (const CommandStopped& stopped) {
        EXPECT_EQ(stopped.stopped(), (StoppedCommand{FirmWork::RoundResults, 1, 3, "Bay"}));
        EXPECT_EQ(stopped.message(),
                  "Stopped by the operator. Firm 1 has this round's results; firms 2 and 3 keep the last round's.");
    }
    EXPECT_EQ(op.stopQuestions, 2);
    EXPECT_EQ(op.events, (std::vector<OperatorEvent>{
                             Choose("Which disk is drive a: for firm 2?",
                                    {{"s1", "media/s1", "firm 1 of Bay"}, {"s2", "media/s2", "no firm file"}},
                                    "Firm 1 has this round's results; firms 2 and 3 keep the last round's.")}));
}

} // namespace

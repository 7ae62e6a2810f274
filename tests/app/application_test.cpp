/*
 * Runs the built program as a child process, with arguments, standard input and environment chosen
 * by each test, and compares the exit status, both output streams and the files left behind. Each
 * run gets a scratch directory as its folder, so what one test leaves on disk does not reach
 * another. Within a test the order of runs can matter: a disk is initialized before its round is
 * played, and the round is played before its record can be replayed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QProcessEnvironment>
#include <QStringList>

#include "tests/app/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

// The menu comes back after a command ends or fails, so expected outputs are built by joining this
// text with what each command prints. After choice 3 the goodbye comes last and no menu follows.
const std::string MenuText = "1 Initialize\n2 Read Students Disks\n3 End\n";
// The answer to a line the menu does not know, such as "bogus"; the menu follows it without
// waiting for an Enter.
const std::string Hint = "Type 1, 2 or 3, or the name of a command.\n";
// The words in brackets are preset answers. Escape keeps the preset, while an empty line gives an
// empty answer: Escape at the name yields the market "market", but Escape at the number yields the
// text "number", which then fails as an integer. Neither ends the dialogue, so both questions are
// printed in any case.
const std::string Initialize = "initialize the game\nwhat market do you want to initialize?\nname [market]\n"
                               "how many firms are there in this market?\nnumber [number]\n";

TEST(Application, HelpAndVersionNeedNoDisplay)
{
    ScratchDirectory scratch;
    const ProgramOutcome help = RunProgram({QStringLiteral("--help")}, "", scratch.path());
    EXPECT_EQ(help.status, 0);
    // With position 0, rfind can match only at the very start, so this checks a prefix and leaves
    // the rest of the help text free to change.
    EXPECT_EQ(help.out.rfind("Usage: hotelsim [options]\n", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--console"), std::string::npos);
    EXPECT_NE(help.out.find("--disk <DIR>"), std::string::npos);
    EXPECT_NE(help.out.find("--media <DIR>"), std::string::npos);
    EXPECT_NE(help.out.find("(default: the removable disk"), std::string::npos);
    EXPECT_NE(help.out.find("--folders <DIR>"), std::string::npos);
    EXPECT_NE(help.out.find("--folder-name <PATTERN>"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const ProgramOutcome version = RunProgram({QStringLiteral("--version")}, "", scratch.path());
    EXPECT_EQ(version.status, 0);
    // The version macro must expand to a string literal, because it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(version.out, "hotelsim " HOTELSIM_VERSION "\n");
    EXPECT_EQ(version.err, "");
}

TEST(Application, RefusesACommandLineItCannotObey)
{
    ScratchDirectory scratch;
    struct Case {
        QStringList arguments;
        std::string err;
    };
    // Control bytes that came in with an argument must be printed as visible text such as \x1b, or
    // a terminal would act on them. The --console cases show that a bad folder is refused in text
    // mode too, before any menu appears.
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, "hotelsim: Unknown option 'bogus'.\nTry 'hotelsim --help'.\n"},
        {{QStringLiteral("--disk")}, "hotelsim: Missing value after '--disk'.\nTry 'hotelsim --help'.\n"},
        {{QStringLiteral("--disk="), QStringLiteral("--console")}, "hotelsim: --disk needs a directory\n"},
        {{QStringLiteral("stray")}, "hotelsim: unexpected argument 'stray'\n"},
        {{QStringLiteral("--bogus\x1b[2J")}, "hotelsim: Unknown option 'bogus\\x1b[2J'.\nTry 'hotelsim --help'.\n"},
        {{QStringLiteral("stray\x1b]0;pwned\x07")}, "hotelsim: unexpected argument 'stray\\x1b]0;pwned\\x07'\n"},
        {{QStringLiteral("--disk=A"), QStringLiteral("--media=/media")},
         "hotelsim: --disk and --media exclude each other\n"},
        {{QStringLiteral("--media="), QStringLiteral("--console")}, "hotelsim: --media needs an existing directory\n"},
        {{QStringLiteral("--media=no/such/folder"), QStringLiteral("--console")},
         "hotelsim: --media needs an existing directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramOutcome outcome = RunProgram(c.arguments, "", scratch.path());
        // A usage error has status 2 and leaves standard output empty, so a script that reads the
        // output never takes an error for a result.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST(Application, TheNameItWasStartedUnderPrintsWithItsControlsEscaped)
{
    ScratchDirectory scratch;
    const std::string link = scratch.file("hot\x1b[2Jsim");
    // The messages begin with the name the program was started under, so a link with an escape
    // sequence in its name is enough to bring control bytes into them without a second executable.
    std::filesystem::create_symlink(HOTELSIM_EXECUTABLE, link);
    const QString executable = QString::fromStdString(link);
    const ProgramOutcome stray = RunProgram({QStringLiteral("stray")}, "", scratch.path(), NoDisplay(), executable);
    EXPECT_EQ(stray.status, 2);
    EXPECT_EQ(stray.err, "hot\\x1b[2Jsim: unexpected argument 'stray'\n");
    const ProgramOutcome bogus = RunProgram({QStringLiteral("--bogus")}, "", scratch.path(), NoDisplay(), executable);
    // An unknown option prints the name twice, in the message and in the hint to try --help, and
    // both places must escape it.
    EXPECT_EQ(bogus.err, "hot\\x1b[2Jsim: Unknown option 'bogus'.\nTry 'hot\\x1b[2Jsim --help'.\n");
    const ProgramOutcome help = RunProgram({QStringLiteral("--help")}, "", scratch.path(), NoDisplay(), executable);
    EXPECT_EQ(help.out.rfind("Usage: hot\\x1b[2Jsim [options]\n", 0), 0u) << help.out;
}

TEST(Application, WithNoDisplayItRunsInTextModeAndSaysSo)
{
    ScratchDirectory scratch;
    // The first line chooses End and the empty one acknowledges the goodbye. Messages that ask
    // nothing take one Enter each, which explains the empty lines in the longer inputs below.
    const ProgramOutcome outcome = RunProgram({}, "3\n\n", scratch.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, MenuText + "see ya later aligator\n");
    EXPECT_EQ(outcome.err, "hotelsim: no display found, running in text mode\n");
}

TEST(Application, WhenTheWindowCannotBeOpenedItRunsInTextModeAndSaysWhy)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> environment;
        QStringList arguments;
        std::string err;
    };
    // Each case makes the window fail in another way, and the program must still reach the menu
    // and end with status 0. In the last case both the display and the platform are unusable, and
    // the message names the platform given on the command line.
    const Case cases[] = {
        {"a display that cannot be reached",
         {{QStringLiteral("DISPLAY"), QStringLiteral(":97")}},
         {},
         "hotelsim: the display could not be reached (DISPLAY=:97), running in text mode\n"},
        {"a Wayland display that cannot be reached",
         {{QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("/nonexistent/wayland-0")}},
         {},
         "hotelsim: the display could not be reached (WAYLAND_DISPLAY=/nonexistent/wayland-0), running in text "
         "mode\n"},
        {"a platform plugin that does not exist",
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nosuchplugin")}},
         {},
         "hotelsim: the window's platform \"nosuchplugin\" could not be started, running in text mode\n"},
        {"a display named with an escape sequence",
         {{QStringLiteral("DISPLAY"), QStringLiteral(":97\x1b[2J")}},
         {},
         "hotelsim: the display could not be reached (DISPLAY=:97\\x1b[2J), running in text mode\n"},
        {"a platform named with an escape sequence",
         {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no\x1b]0;pwned\x07")}},
         {},
         "hotelsim: the window's platform \"no\\x1b]0;pwned\\x07\" could not be started, running in text mode\n"},
        {"a platform on the command line that does not exist",
         {{QStringLiteral("DISPLAY"), QStringLiteral(":97")}},
         {QStringLiteral("-platform"), QStringLiteral("nosuchplugin")},
         "hotelsim: the window's platform \"nosuchplugin\" could not be started, running in text mode\n"},
    };
    // If something listens as display :97, the window could really open and the child would not
    // fall back to text mode. The check stands before the loop, so it skips the cases that do not
    // use that display as well.
    if (PathExists("/tmp/.X11-unix/X97"))
        GTEST_SKIP() << "display :97 exists here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        // Starting from an environment without a display leaves the case's own variables as the
        // only reason for the failure.
        QProcessEnvironment environment = NoDisplay();
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        const ProgramOutcome outcome = RunProgram(c.arguments, "3\n\n", scratch.path(), environment);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, MenuText + "see ya later aligator\n");
        EXPECT_EQ(outcome.err, c.err);
    }
}

TEST(Application, TextModeFailuresGoToStandardErrorAndTheMenuComesBack)
{
    ScratchDirectory scratch;
    // The disk directory does not exist: no disk in the drive.
    const QStringList arguments{QStringLiteral("--console"), QStringLiteral("--disk"),
                                QString::fromStdString(scratch.file("A"))};
    // The input ends after the third failed attempt without choosing End. The program then stops
    // at the menu with status 0 and prints no goodbye.
    const std::string input = "bogus\n"
                              "1\n\n\x1b\n\n"             // the name left by Escape, an empty number
                              "initialize\n\nBay\n\x1b\n" // the number left by Escape
                              "1\n\n\n2\n\n";             // an empty name, two firms, no disk
    const ProgramOutcome outcome = RunProgram(arguments, input, scratch.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, MenuText + Hint + MenuText + Initialize + MenuText + Initialize + MenuText + Initialize +
                               "please insert a disk with enough space\n" + MenuText);
    // The errors come in the order of the attempts: the empty number, then the preset "number"
    // kept by Escape, then the missing disk directory. The empty market name of the third attempt
    // stops nothing, as the request for a disk is still printed.
    EXPECT_EQ(outcome.err, "'' is not a valid integer value.\n"
                           "'number' is not a valid integer value.\n"
                           "Invalid filename.\n"
                           "  a:parameters is " +
                               scratch.file("A") + "/parameters\n");
    // A failed write must not create the missing directory, or a drive without a disk would turn
    // into one that has a disk.
    EXPECT_FALSE(PathExists(scratch.file("A")));
}

TEST(Application, TextModeInitializesADiskAndEndsWithTheGoodbye)
{
    ScratchDirectory scratch;
    const std::string disk = scratch.makeDirectory("A");
    // With the display variable of the tests still set, --console alone chooses the text mode.
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Line by line: choice 1, Enter for the opening message, Escape to keep "market", one firm,
    // three Enters for the three messages that follow, then End by its name and Enter for the
    // goodbye.
    const std::string input = "1\n\n\x1b\n1\n\n\n\nEnd\n\n";
    const ProgramOutcome outcome =
        RunProgram({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(disk)}, input,
                   scratch.path(), environment);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, MenuText + Initialize +
                               "please insert a disk with enough space\n"
                               "I am initializing students firm 1 now\n"
                               "Now press the button read students disk\n" +
                               MenuText + "see ya later aligator\n");
    EXPECT_EQ(outcome.err, "");
    // The name and the firm count each end in a carriage return and a line feed, whatever the
    // platform's own line ending is.
    EXPECT_EQ(ReadFileBytes(disk + "/parameters"), "market\r\n1\r\n");
    EXPECT_EQ(ReadFileBytes(disk + "/firmfile"), "market11");
    EXPECT_TRUE(PathExists(disk + "/resultfile1"));
    // This file lands in the program's own folder, not on the disk.
    EXPECT_TRUE(PathExists(scratch.file("balancefile")));
}

// Runs the program through the shell, whose printf gives an argument bytes
// that are no UTF-8: arguments is the rest of the command line as sh reads it.
ProgramOutcome RunWithBytes(const std::string& arguments, const std::string& input, const std::string& folder)
{
    // After -c and its command, sh takes the next argument as $0, here the program's path. With
    // exec the program replaces the shell, so the status and the output are its own. The shell
    // splits and expands the arguments, so callers must quote them.
    return RunProgram(
        {QStringLiteral("-c"), QString::fromStdString("exec \"$0\" " + arguments), QStringLiteral(HOTELSIM_EXECUTABLE)},
        input, folder, NoDisplay(), QStringLiteral("/bin/sh"));
}

TEST(Application, TakesAFolderWhoseNameIsNoUtf8ByItsBytes)
{
    ScratchDirectory scratch;
    // Each folder's name ends in the byte 0xE9, a Latin-1 letter.
    const std::string disk = scratch.makeDirectory("disk\xe9");
    scratch.makeDirectory("media\xe9");
    const std::string replayed = scratch.makeDirectory("replay\xe9");
    // Octal 351 is 3 × 64 + 5 × 8 + 1 = 233, the byte 0xE9. The double quotes around the
    // substitution keep the name one argument.
    const auto folder = [&](const std::string& name) { return "\"$(printf '" + name + "\\351')\""; };

    const ProgramOutcome initialized =
        RunWithBytes("--console --disk " + folder("disk"), "1\n\n\x1b\n1\n\n\n\n3\n\n", scratch.path());
    EXPECT_EQ(initialized.status, 0);
    EXPECT_EQ(initialized.err, "");
    EXPECT_EQ(ReadFileBytes(disk + "/parameters"), "market\r\n1\r\n");
    // A second process plays the round, so it depends on what the first one left on the disk and
    // in the scratch directory.
    const ProgramOutcome played =
        RunWithBytes("--console --disk " + folder("disk"), "2\n\n\n\n\n3\n\n", scratch.path());
    EXPECT_EQ(played.err, "");

    // The round as the record kept it, in a folder of such a name.
    std::string round;
    // One market was initialized, so one folder is expected here; with several, the last one
    // visited would win. If none is found, round stays empty and the copy below throws, which
    // fails the test.
    for (const auto& market : std::filesystem::directory_iterator(scratch.file(".data/hotelsim"))) {
        if (market.is_directory())
            round = market.path().string() + "/02-round";
    }
    std::filesystem::copy(round, scratch.file("round\xe9"), std::filesystem::copy_options::recursive);
    // The source and the target of the replay both have the byte in their names, so both options
    // are tested in one run.
    const ProgramOutcome replay =
        RunWithBytes("--replay " + folder("round") + " --disk " + folder("replay"), "", scratch.path());
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(replay.out, "resultfile1: the same bytes as the record\n");
    EXPECT_EQ(replay.err, "");
    // Compares the replayed file with the one the round wrote, so the check does not rest on the
    // program's own message alone.
    EXPECT_EQ(ReadFileBytes(replayed + "/resultfile1"), ReadFileBytes(disk + "/resultfile1"));

    const ProgramOutcome media = RunWithBytes("--console --media " + folder("media"), "3\n\n", scratch.path());
    EXPECT_EQ(media.status, 0);
    EXPECT_EQ(media.out, MenuText + "see ya later aligator\n");
    EXPECT_EQ(media.err, "");
}

TEST(Application, WithoutDiskDriveAIsTheRemovableDiskAndTheProgramWaitsForOne)
{
    ScratchDirectory scratch;
    scratch.makeDirectory("A");
    // No file system is mounted below the media folder: no stick is in.
    const std::string media = scratch.makeDirectory("media");
    scratch.makeDirectory("media/stick");
    // No firms are asked for, yet the disk is still requested. In the wait, "use" is refused, the
    // empty line prints nothing, and Escape cancels, which gives the error below and brings back
    // the menu.
    const ProgramOutcome outcome =
        RunProgram({QStringLiteral("--console"), QStringLiteral("--media"), QString::fromStdString(media)},
                   "1\n\n\x1b\n0\n\nuse\n\n\x1b\n", scratch.path());
    EXPECT_EQ(outcome.status, 0);
    // "use" is not offered in this wait: the line says it is not understood.
    EXPECT_EQ(outcome.out, MenuText + Initialize +
                               "please insert a disk with enough space\n"
                               "Insert the disk of firm 1, which will hold the parameters file.\n"
                               "Not understood; still waiting. [Esc then Enter cancels]\n" +
                               MenuText);
    EXPECT_EQ(outcome.err, "No disk in drive a:.\n");
    // Neither the folder A nor a bare folder below the media folder is a disk.
    EXPECT_FALSE(PathExists(scratch.file("A/parameters")));
    EXPECT_FALSE(PathExists(scratch.file("media/stick/parameters")));
}

} // namespace

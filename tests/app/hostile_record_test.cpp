// The instructor's record as an attacker would leave it, through the program
// itself: links out of the record, FIFOs and devices in place of its files,
// a copy that is a folder, files past their size, names that would steer the
// terminal. Each mode ends within seconds with its text, reads and writes
// nothing outside the record, and writes nothing to a disk it cannot vouch for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

#include <QProcessEnvironment>
#include <QStringList>

#include "tests/app/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// "Initialize" of one firm, then "End"; one round of one firm, then "End".
const std::string InitializeOne = "1\n\nbay\n1\n\n\n\n3\n\n";
const std::string RoundOfOne = "2\n\n\n\n\n3\n\n";

// Each test starts from a record made by the program itself, one market initialized and played for
// one round, and then damages it. A test that loops over several damages calls restore() between
// them, so no case sees the harm done by the one before.
class HostileRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The round plays on what the initialization left on the disk, so the order matters. An
        // empty error stream is taken as success; anything else stops SetUp before the paths below
        // are worked out.
        ASSERT_EQ(runOnDisk(InitializeOne).err, "");
        ASSERT_EQ(runOnDisk(RoundOfOne).err, "");
        // The one market's folder; the record's note of the market played
        // last lies beside it.
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.is_directory())
                market = entry.path().string();
        }
        // The round is the market's second command, hence 02; the first left 01-initialize, which
        // a later case edits.
        round = market + "/02-round";
        ASSERT_TRUE(fs::is_directory(round));
        WriteFileBytes(outside, "the instructor's own file");
        // Written after both runs, because a round writes resultfile1 itself. From here on, a
        // changed text means that a later run wrote to the disk.
        WriteFileBytes(disk + "/resultfile1", "the student's file as it was");
        // The snapshot holds the record alone. The disk and the outside file are not part of it,
        // so restore() does not bring them back.
        fs::copy(root, pristine, fs::copy_options::recursive);
    }

    // The record as the program left it, for the next case.
    void restore()
    {
        // The copy has no overwrite option and would fail on files still in place, so the spoiled
        // tree goes first. Removing it deletes links themselves, not what they point to.
        fs::remove_all(root);
        fs::copy(pristine, root, fs::copy_options::recursive);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = NoDisplay();
        // The program then keeps its record under data/hotelsim in the scratch folder, the path
        // that root names; the two must agree.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
        return environment;
    }

    ProgramOutcome run(const QStringList& arguments, const std::string& input = std::string())
    {
        return RunProgram(arguments, input, scratch.path(), environment());
    }

    ProgramOutcome runOnDisk(const std::string& input)
    {
        return run({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(disk)}, input);
    }

    void fifo(const std::string& path)
    {
        // mkfifo fails if the path exists. A plain open for reading then blocks for want of a
        // writer, so a program that opened the file unchecked would hang. The assertion leaves
        // only this helper; the caller goes on.
        fs::remove_all(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    }

    void link(const std::string& target, const std::string& path)
    {
        // A path that is already gone is no error here, which the case that first renames the
        // market's folder relies on.
        fs::remove_all(path);
        fs::create_symlink(target, path);
    }

    // Members are initialized in the order of their declaration, and the disk, root, outside and
    // pristine paths all call scratch, so it must stay first. The market and round paths stay
    // empty until SetUp finds them.
    ScratchDirectory scratch;
    std::string disk = scratch.makeDirectory("disk");
    std::string root = scratch.file("data/hotelsim");
    std::string outside = scratch.file("outside");
    std::string pristine = scratch.file("pristine");
    std::string market;
    std::string round;
};

const QStringList Results{QStringLiteral("--results"), QStringLiteral("--console")};

TEST_F(HostileRecordTest, EachModeEndsWithItsTextAndTouchesNothingOutside)
{
    const QStringList reissue{QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--disk"),
                              QString::fromStdString(disk)};
    const std::string copy = round + "/firm1/resultfile1";
    // Five kinds of damage to the copy, from a link to a cut at 100 bytes, share this one text.
    const std::string lost = "The record has lost its copy of resultfile1.\n  " + copy + "\n";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QStringList arguments;
        std::string err;
    };
    // The expected texts are built with the table, before any damage is done. The oversized
    // figures.csv comes to 6 + 70000 + 2 = 70008 bytes. The --replay case expects the prefix
    // "hotelsim: ", which the --results and --reissue cases do not have.
    const Case cases[] = {
        {"a copy that links to a file outside", [&] { link(outside, copy); }, reissue, lost},
        {"a copy that links to a device", [&] { link("/dev/zero", copy); }, reissue, lost},
        {"a copy that is a FIFO", [&] { fifo(copy); }, reissue, lost},
        {"a copy that is a folder",
         [&] {
             fs::remove(copy);
             fs::create_directory(copy);
         },
         reissue, lost},
        {"a copy cut short", [&] { fs::resize_file(copy, 100); }, reissue, lost},
        {"market.txt that is a FIFO", [&] { fifo(market + "/market.txt"); }, Results,
         "Not a regular file.\n  " + market + "/market.txt\n"},
        {"market.txt that links to a device", [&] { link("/dev/zero", market + "/market.txt"); }, Results,
         "Not a regular file.\n  " + market + "/market.txt\n"},
        {"market.txt that links to a file outside", [&] { link(outside, market + "/market.txt"); }, Results,
         "Not a regular file.\n  " + market + "/market.txt\n"},
        {"command.txt that is a FIFO", [&] { fifo(round + "/command.txt"); }, Results,
         "Not a regular file.\n  " + round + "/command.txt\n"},
        {"command.txt that links to a device", [&] { link("/dev/zero", round + "/command.txt"); }, reissue,
         "Not a regular file.\n  " + round + "/command.txt\n"},
        {"figures.csv that is a FIFO", [&] { fifo(round + "/figures.csv"); }, Results,
         "Not a regular file.\n  " + round + "/figures.csv\n"},
        {"figures.csv that links to a device", [&] { link("/dev/zero", round + "/figures.csv"); }, Results,
         "Not a regular file.\n  " + round + "/figures.csv\n"},
        {"figures.csv past its size",
         [&] { WriteFileBytes(round + "/figures.csv", "firm\r\n" + std::string(70000, '1') + "\r\n"); }, Results,
         "figures.csv is larger than the program ever writes it.\n  " + round + "/figures.csv\n"},
        {"seeds.txt that is a FIFO", [&] { fifo(round + "/seeds.txt"); },
         QStringList{QStringLiteral("--replay"), QString::fromStdString(round), QStringLiteral("--disk"),
                     QString::fromStdString(scratch.makeDirectory("replay"))},
         "hotelsim: Not a regular file.\n  " + round + "/seeds.txt\n"},
        {"the market's folder is a link to a market outside",
         [&] {
             // The moved folder is still a whole, readable market, so the link alone sets it
             // apart. A program that followed the link would list it instead of finding no market.
             fs::rename(market, scratch.file("moved"));
             link(scratch.file("moved"), market);
         },
         Results, "The record holds no market yet.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();

        const ProgramOutcome outcome = run(c.arguments, "\n");

        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(ReadFileBytes(outside), "the instructor's own file");
        // For --reissue this is the very file a good copy would replace, so the old text shows
        // that a bad copy stopped the run before it wrote.
        EXPECT_EQ(ReadFileBytes(disk + "/resultfile1"), "the student's file as it was");
        restore();
    }
}

TEST_F(HostileRecordTest, ARoundGoesOnWhenTheRecordCannotBeRead)
{
    fifo(market + "/market.txt");

    const ProgramOutcome played = runOnDisk(RoundOfOne);

    // A record that cannot be read does not fail the round: the status stays 0 and the notice goes
    // to standard output, with the reason and path on one line.
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.err, "");
    EXPECT_NE(played.out.find("This round was not kept in the instructor's record: Not a regular file: " + market +
                              "/market.txt.\n"),
              std::string::npos)
        << played.out;
    // SetUp had put a plain sentence in this file, so the heading can only come from the round
    // just played.
    EXPECT_NE(ReadFileBytes(disk + "/resultfile1").find("INCOME STATEMENT"), std::string::npos);
}

TEST_F(HostileRecordTest, NamesThatWouldSteerTheTerminalArePrintedAsEscapes)
{
    // ESC ] 0 ; up to BEL sets a terminal's window title, and 0x9b is the single-byte form of ESC
    // [. The expected text spells each of these bytes as a backslash, an x and two hex digits.
    const std::string name = "bay\x1b]0;pwned\x07\x9b";
    const std::string shown = "bay\\x1b]0;pwned\\x07\\x9b";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QStringList arguments;
        std::string printed; // in standard output or error
    };
    const Case cases[] = {
        {"from market.txt",
         [&] { WriteFileBytes(market + "/market.txt", name + "\n2026-12-16T03:43:19Z\n"); },
         {QStringLiteral("--results"), QStringLiteral("--round"), QStringLiteral("7")},
         "The record of market '" + shown + "' holds no round 7.\n"},
        {"from command.txt",
         [&] {
             std::string description = ReadFileBytes(round + "/command.txt");
             // The 10 is the length of "market bay". If the text were missing, find would give
             // npos and replace would throw.
             description.replace(description.find("market bay"), 10, "market " + name);
             WriteFileBytes(round + "/command.txt", description);
         },
         Results, "Market " + shown + ", round 1, "},
        {"from a column of figures.csv that the program does not know",
         [&] {
             const std::string figures = market + "/01-initialize/figures.csv";
             std::string csv = ReadFileBytes(figures);
             // The header gains a quoted column whose name ends in a bare line feed, and the next
             // line gains its value. With a header "a" and a row "1", the row becomes "1,7". The
             // bare line feed is no CR LF, so the second search still finds the header's end,
             // steps 2 bytes past it and stops at the row's end.
             csv.insert(csv.find("\r\n"), ",\"" + name + "\n\"");
             csv.insert(csv.find("\r\n", csv.find("\r\n") + 2), ",7");
             WriteFileBytes(figures, csv);
         },
         {QStringLiteral("--results"), QStringLiteral("--console"), QStringLiteral("--round"), QStringLiteral("0")},
         "  " + shown + "\\x0a\n"},
        {"from a student's parameters file read in a round",
         [&] {
             // The firm file beside it names the same market, or the round
             // would not be played.
             WriteFileBytes(disk + "/parameters", name + "\r\n1\r\n");
             WriteFileBytes(disk + "/firmfile", name + "11");
             // This changes the disk, which restore() leaves alone, so the case stands last in the
             // table.
             ASSERT_EQ(runOnDisk(RoundOfOne).status, 0);
         },
         Results, "Market " + shown + ", round 1, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();

        const ProgramOutcome outcome = run(c.arguments);

        // Both streams are joined because the cases differ in where the name appears; the two
        // checks after it cover each stream whole.
        EXPECT_NE((outcome.out + outcome.err).find(c.printed), std::string::npos) << outcome.out << outcome.err;
        EXPECT_EQ(FirstSteeringByte(outcome.out), std::string::npos) << outcome.out;
        EXPECT_EQ(FirstSteeringByte(outcome.err), std::string::npos) << outcome.err;
        restore();
    }
}

TEST_F(HostileRecordTest, AReplayNeverWritesIntoTheRecord)
{
    struct Case {
        const char* what;
        std::string disk;
    };
    const Case cases[] = {
        {"the record itself", root},
        {"a firm's folder of the replayed round", round + "/firm1"},
        {"the same folder by another name", scratch.file("data/./hotelsim/../hotelsim")},
    };
    // The link lies outside the record but leads into it, so comparing the paths as typed would
    // not show that the disk folder is inside the replayed one.
    fs::create_directory_symlink(round, scratch.file("shortcut"));
    const std::string kept = ReadFileBytes(round + "/firm1/resultfile1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramOutcome outcome = run({QStringLiteral("--replay"), QString::fromStdString(round),
                                            QStringLiteral("--disk"), QString::fromStdString(c.disk)});
        // Status 2 marks arguments that are refused, where a damaged record gives 1.
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.err, "hotelsim: --replay needs a --disk folder outside the instructor's record and the "
                               "replayed folder\n");
    }
    // The replayed folder reached through a link outside the record.
    const ProgramOutcome linked = run({QStringLiteral("--replay"), QString::fromStdString(scratch.file("shortcut")),
                                       QStringLiteral("--disk"), QString::fromStdString(round + "/firm1")});
    EXPECT_EQ(linked.status, 2);
    // Read once at the end, this covers all four runs, as nothing is restored between them.
    EXPECT_EQ(ReadFileBytes(round + "/firm1/resultfile1"), kept);
}

TEST_F(HostileRecordTest, AMarketIsFoundByTheBytesOfItsName)
{
    // A name that is no UTF-8: the byte 0xE9 alone, as a Latin-1 keyboard
    // gives it, and as the window kept it before its names were UTF-8. The
    // shell passes it on unchanged.
    const std::string name = "caf\xe9";
    ASSERT_EQ(runOnDisk("1\n\n" + name + "\n1\n\n\n\n3\n\n").err, "");
    ASSERT_EQ(runOnDisk(RoundOfOne).err, "");
    // Starting bay again makes another market the latest one, so the runs below must find theirs
    // by the name given.
    ASSERT_EQ(runOnDisk(InitializeOne).err, "");

    // Found by its bytes and by its letters in UTF-8; printed as the
    // terminal takes it: the byte itself for single bytes, and the letter in
    // UTF-8 where the locale is UTF-8, as a window shows it.
    struct Case {
        const char* locale;
        const char* typed; // as printf reads it
        std::string heading;
    };
    // Octal 351 is 0xE9, and 303 251 are 0xC3 0xA9, the same letter in UTF-8. The last two cases
    // type different bytes and expect the same heading.
    const Case cases[] = {
        {"C", "caf\\351", "Market " + name + ", round 1, "},
        {"C.UTF-8", "caf\\351", "Market caf\xc3\xa9, round 1, "},
        {"C.UTF-8", "caf\\303\\251", "Market caf\xc3\xa9, round 1, "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed);
        QProcessEnvironment inLocale = environment();
        inLocale.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        // A QString holds Unicode text and cannot carry a lone 0xE9 as such, so printf in the
        // shell makes the bytes. The argument after the script becomes $0, the program to run, and
        // exec puts it in the shell's place, so the status is the program's own.
        const ProgramOutcome found = RunProgram(
            {QStringLiteral("-c"),
             QStringLiteral("exec \"$0\" --results --console --market \"$(printf '%1')\"").arg(QLatin1String(c.typed)),
             QStringLiteral(HOTELSIM_EXECUTABLE)},
            std::string(), scratch.path(), inLocale, QStringLiteral("/bin/sh"));

        EXPECT_EQ(found.status, 0);
        EXPECT_EQ(found.err, "");
        EXPECT_TRUE(found.out.starts_with(c.heading)) << found.out;
    }
}

} // namespace

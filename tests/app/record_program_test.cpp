// The instructor's record through the program itself: a whole class run in
// text mode with --disk, then --results, --reissue, --finish and --replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "game/files/posix_file_system.h"
#include "record/exports/market_export.h"
#include "record/markets/league_table.h"
#include "record/markets/market_results.h"
#include "record/store/csv.h"
#include "record/store/market_record.h"
#include "tests/app/pdf_text.h"
#include "tests/app/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/stopped_round.h"

namespace {

// One run of the program in a table: what it shows, its arguments, and how
// it must end.
struct ProgramCase {
    // Goes into SCOPED_TRACE, so that a failure inside the loop tells which run it belongs to.
    const char* what;
    QStringList arguments;
    // The exit code: 0 when the run did what was asked, 1 when it could not.
    int status;
    // The whole of standard output, compared for equality, so an extra line fails as much as a
    // missing one.
    std::string out;
    std::string err;
};

// Every run is a process of its own, and what passes from one to the next lies in the scratch
// folder: the record under "data", the disk folder and the files of the working folder. The
// helpers read the record again from there on each call, so they show what the last run left. A
// test first initializes a market, then plays rounds, and only then asks for headings, tables or
// command folders.
class RecordProgramTest : public ::testing::Test {
protected:
    // Runs the program in the scratch folder with the record in its "data"
    // folder and no display.
    ProgramOutcome run(const QStringList& arguments, const std::string& input)
    {
        // XDG_DATA_HOME moves the record to data/hotelsim in the scratch folder, where record()
        // looks for it too; the two paths must stay in step. Since the program also starts in the
        // scratch folder, relative names in its arguments, such as seaside.csv, end up there.
        QProcessEnvironment environment = NoDisplay();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
        return RunProgram(arguments, input, scratch.path(), environment);
    }

    ProgramOutcome runOnDisk(const std::string& input)
    {
        // The input is everything the operator types in the whole run: the menu choice, the
        // answers, one line end per notice and finally the choice that ends the program.
        return run({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(disk)}, input);
    }

    std::string marketFolder() const
    {
        // With no market or with several the answer is an empty string, and commandFolder() then
        // gives a path that names no command. Tests that make more than one market take the
        // folders from markets() instead.
        const std::vector<MarketEntry> markets = record().markets();
        return markets.size() == 1 ? markets.front().folder : std::string();
    }

    // The number at the front of the name counts commands, and the initialization is the first.
    // Round 1 is therefore "02-round" and round 2 is "03-round".
    std::string commandFolder(const std::string& name) const { return marketFolder() + "/" + name; }

    // The record as the program reads it.
    MarketRecord record() const { return MarketRecord(posix, scratch.file("data/hotelsim")); }
    // Its one market's results, as they are now.
    MarketResults results() const { return MarketResults(readRecord, readRecord.markets().front()); }

    // The heading of the command in that folder, and that and its league
    // table as the text form prints them.
    std::string headingOf(const std::string& folder) const
    {
        // The command is dereferenced without a check, so the folder has to be one of this
        // market's commands.
        const MarketResults read = results();
        return read.heading(*read.commandIn(folder));
    }
    std::string textFormOf(const std::string& folder, bool grouped) const
    {
        // Here the command must hold figures as well. For an interrupted round the tests therefore
        // pass the folder of the round before. With grouped set the amounts have thousands
        // separators, as at a terminal; without it they are plain digits, as in a pipe.
        const MarketResults read = results();
        return headingOf(folder) + "\n" + LeagueTableText(read.commandIn(folder)->figures()->table, grouped);
    }

    void clearDisk()
    {
        // Removes the folder with all it holds and makes it again, so the path in disk stays
        // usable. The record and the working folder are left alone.
        std::filesystem::remove_all(disk);
        std::filesystem::create_directory(disk);
    }

    // Members are initialized in the order they are declared. The disk folder is made inside this
    // one, and readRecord is built by record(), which uses both scratch and posix, so these must
    // stay above it.
    ScratchDirectory scratch;
    std::string disk = scratch.makeDirectory("disk");
    // Mutable because record() is const and still hands this object on as one that may be changed.
    mutable PosixFileSystem posix;
    // The record the results read, for as long as they live.
    const MarketRecord readRecord = record();
};

// "Initialize" with three firms, every notice dismissed, then "End".
const std::string InitializeThree = "1\n\nbay\n3\n\n\n\n\n\n3\n\n";
// One round of three firms: eight notices, then "End".
const std::string RoundOfThree = "2\n\n\n\n\n\n\n\n\n3\n\n";

// The amount lines of a result file as its reader sees them: the caption
// (without its last blank) and the number, section by section.
std::multimap<std::string, std::string> AmountLines(const std::string& bytes)
{
    // A multimap, because one caption may stand in more than one section with a different number
    // each time, and both must be kept.
    std::multimap<std::string, std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string line = bytes.substr(start, end - start);
        start = end + 2;
        // Finds the last character that is not a digit; the number begins after it. Lines that are
        // empty or all digits give npos, and lines that end in anything but a digit leave no
        // number. Both kinds are skipped, and so are lines that begin with a star.
        const std::size_t digits = line.find_last_not_of("0123456789");
        if (digits == std::string::npos || digits + 1 == line.size() || line.starts_with("*"))
            continue;
        // A minus sign belongs to the number. In "profit/loss -250" the last non-digit is the
        // minus at index 12, so the number is "-250". In "cleaning 400" it is the blank at index
        // 8, so the number starts at 9.
        std::size_t captionEnd = line[digits] == '-' ? digits : digits + 1;
        const std::string number = line.substr(captionEnd);
        // Drops the one blank between caption and number: in "cleaning 400" captionEnd goes from 9
        // to 8 and the caption is "cleaning". Further blanks would remain part of the caption.
        if (captionEnd > 0 && line[captionEnd - 1] == ' ')
            --captionEnd;
        lines.emplace(line.substr(0, captionEnd), number);
    }
    return lines;
}

// Checks each firm's row of figures.csv against the firm's result file.
void ExpectFiguresAgree(const std::string& folder, const std::string& diskFolder, int firms, bool round)
{
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(ReadFileBytes(folder + "/figures.csv"));
    ASSERT_TRUE(csv);
    // One row per firm below the header. The loop relies on this when it uses the firm number as
    // the row index.
    ASSERT_EQ(csv->size(), static_cast<std::size_t>(firms + 1));
    const CsvRow& header = csv->front();
    for (int firm = 1; firm <= firms; ++firm) {
        SCOPED_TRACE(firm);
        const CsvRow& row = (*csv)[static_cast<std::size_t>(firm)];
        ASSERT_EQ(row.size(), header.size());
        EXPECT_EQ(row[0], std::to_string(firm));
        const std::multimap<std::string, std::string> lines =
            AmountLines(ReadFileBytes(diskFolder + "/resultfile" + std::to_string(firm)));
        // Counts the columns that were compared, so that a column missing from the header cannot
        // pass unnoticed.
        std::size_t checked = 0;
        // Column 0 is the firm number, which was checked above and is not an amount.
        for (std::size_t c = 1; c < header.size(); ++c) {
            std::string caption = header[c];
            // These two have no amount line of their own in the result file. The guests are
            // checked further down by way of the cleaning.
            if (caption == "share percent" || caption == "guests")
                continue;
            // The CSV tells the two sides of the balance apart by a prefix that the result file
            // does not print, so it is cut off before the lookup.
            for (const char* prefix : {"assets ", "liabilities "}) {
                if (caption.starts_with(prefix))
                    caption = caption.substr(std::string(prefix).size());
            }
            // One line with the caption and the same number is enough, since a caption can occur
            // in several sections. If no line has the caption the range is empty, found stays
            // false and the check fails with the column's name.
            const auto [first, last] = lines.equal_range(caption);
            bool found = false;
            for (auto it = first; it != last; ++it)
                found = found || it->second == row[c];
            EXPECT_TRUE(found) << header[c] << " = " << row[c];
            ++checked;
        }
        // Every amount line has its column: the statement's 24 and the
        // balance's 8.
        EXPECT_EQ(checked, round ? 32u : 8u);
        if (!round)
            continue;
        // The guests are no line of the file, but the cleaning is 8 per guest.
        const auto guests = std::find(header.begin(), header.end(), "guests") - header.begin();
        // With 50 guests the cleaning line must read "400". The product is turned into text
        // because the file's numbers are kept as text.
        EXPECT_EQ(std::to_string(std::stoll(row[static_cast<std::size_t>(guests)]) * 8),
                  lines.find("cleaning")->second);
    }
}

void ExpectCopiesEqualDisk(const MarketRecord& record, const std::string& folder, const std::string& diskFolder,
                           const std::vector<std::pair<int, std::string>>& files)
{
    // The firm number says whose copy is meant, which matters for "firmfile": each firm has one
    // under that same name. On the disk the name alone is the path.
    for (const auto& [firm, name] : files) {
        SCOPED_TRACE(name);
        // The record's answer is an optional. An empty one is unequal to any string, so a copy
        // that is missing fails here, even against an empty file.
        EXPECT_EQ(record.fileBytes(folder, firm, name), ReadFileBytes(diskFolder + "/" + name));
    }
}

// The steps build on each other and cannot be reordered: an initialization and two rounds, the
// league table, a reissue of round 1 to an emptied disk, then a replay of round 2 into a second
// folder, first plain, then refused and then forced.
TEST_F(RecordProgramTest, AWholeRunLeavesByteExactCopiesAndAgreeingFigures)
{
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    const std::string initialize = commandFolder("01-initialize");
    // The firm file on the disk is the last firm's; each firm's own is kept.
    ExpectCopiesEqualDisk(
        record(), initialize, disk,
        {{1, "parameters"}, {3, "firmfile"}, {1, "resultfile1"}, {2, "resultfile2"}, {3, "resultfile3"}});
    // The disk could keep one firm file, but the record must have one for each firm. These differ
    // in the last digit, which is the firm's number.
    EXPECT_EQ(record().fileBytes(initialize, 1, "firmfile"), "bay31");
    EXPECT_EQ(record().fileBytes(initialize, 2, "firmfile"), "bay32");
    ExpectFiguresAgree(initialize, disk, 3, false);

    // Each round writes the same three file names on the disk, so the copies of a round have to be
    // compared before the next one is played.
    for (const char* name : {"02-round", "03-round"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
        ExpectCopiesEqualDisk(record(), commandFolder(name), disk,
                              {{1, "resultfile1"}, {2, "resultfile2"}, {3, "resultfile3"}});
        ExpectFiguresAgree(commandFolder(name), disk, 3, true);
        EXPECT_EQ(record().describe(commandFolder(name))->complete(), true);
    }

    // The text-mode league table is that of the last round.
    const ProgramOutcome results = run({QStringLiteral("--results")}, "");
    EXPECT_EQ(results.status, 0);
    // A pipe is no terminal, so the expected text is the ungrouped form.
    EXPECT_EQ(results.out, textFormOf(commandFolder("03-round"), false));
    EXPECT_TRUE(results.out.starts_with("Market bay, round 2, ")) << results.out;

    // A lost disk: its files are written again from the record.
    clearDisk();
    // Round 1 is asked for although round 2 was the last, so the bytes must come from the older
    // command, "02-round". The single line end answers the notice.
    const ProgramOutcome reissued = run({QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--round"),
                                         QStringLiteral("1"), QStringLiteral("--disk"), QString::fromStdString(disk)},
                                        "\n");
    EXPECT_EQ(reissued.status, 0);
    EXPECT_EQ(reissued.out,
              "I am writing the files of students firm 2 again now\nFirm 2: resultfile2 (round 1) written to " + disk +
                  ".\n");
    EXPECT_EQ(reissued.err, "");
    ExpectCopiesEqualDisk(record(), commandFolder("02-round"), disk, {{2, "resultfile2"}});
    // A reissue is for one firm: on the emptied disk the other firms' files must not appear.
    EXPECT_FALSE(PathExists(disk + "/resultfile1"));

    // The round played again from its seeds writes the same bytes.
    const std::string replayDisk = scratch.makeDirectory("replay");
    // The replay gets no input, as it shows no notices to dismiss. It writes to a folder of its
    // own, so files of the original run cannot be mistaken for its output.
    const ProgramOutcome replayed = run({QStringLiteral("--replay"), QString::fromStdString(commandFolder("03-round")),
                                         QStringLiteral("--disk"), QString::fromStdString(replayDisk)},
                                        "");
    EXPECT_EQ(replayed.status, 0);
    EXPECT_EQ(replayed.out, "resultfile1: the same bytes as the record\nresultfile2: the same bytes as the record\n"
                            "resultfile3: the same bytes as the record\n");
    ExpectCopiesEqualDisk(record(), commandFolder("03-round"), replayDisk,
                          {{1, "resultfile1"}, {2, "resultfile2"}, {3, "resultfile3"}});

    // A result file changed after the round, as a later round or a student
    // leaves it, is not replaced by a replay unless --force says so.
    const std::string newer = replayDisk + "/resultfile2";
    WriteFileBytes(newer, "a student's own notes");
    // Five minutes ahead puts the file clearly later than the round, however quickly the test runs
    // and however coarse the file system's times are.
    std::filesystem::last_write_time(newer, std::filesystem::file_time_type::clock::now() + std::chrono::minutes(5));
    const QStringList replay = {QStringLiteral("--replay"), QString::fromStdString(commandFolder("03-round")),
                                QStringLiteral("--disk"), QString::fromStdString(replayDisk)};
    const ProgramOutcome refused = run(replay, "");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    // The part in parentheses varies from run to run, so only the text before and after it is
    // compared.
    EXPECT_TRUE(refused.err.starts_with("hotelsim: " + newer + " was changed after the round replayed ("))
        << refused.err;
    EXPECT_TRUE(refused.err.ends_with(") and holds other results: nothing was written; --force writes over it.\n"))
        << refused.err;
    EXPECT_EQ(ReadFileBytes(newer), "a student's own notes");
    // Appending changes a list, and replay is const, so the argument is added to a copy.
    const ProgramOutcome forced = run(QStringList(replay) << QStringLiteral("--force"), "");
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.err, "");
    ExpectCopiesEqualDisk(record(), commandFolder("03-round"), replayDisk, {{2, "resultfile2"}});
}

TEST_F(RecordProgramTest, AMarketNameWithControlsNeverReachesTheTerminalRaw)
{
    // A title sequence ended by BEL, the 8-bit CSI and a screen clear; ESC
    // among other characters makes a name, not a Cancel.
    const std::string name = "bay\x1b]0;pwned\x07\x9b\x1b[2J";
    // The form to be shown: each control byte becomes four visible characters, for instance the
    // single byte 0x1b a backslash, "x", "1" and "b". Printable characters such as "]0;" stay as
    // they are.
    const std::string shown = "bay\\x1b]0;pwned\\x07\\x9b\\x1b[2J";
    const ProgramOutcome initialized = runOnDisk("1\n\n" + name + "\n3\n\n\n\n\n\n3\n\n");
    ASSERT_EQ(initialized.err, "");
    const ProgramOutcome played = runOnDisk(RoundOfThree);
    ASSERT_EQ(played.err, "");
    // The escaping belongs to display alone. The firm file carries the name byte for byte as it
    // was typed.
    ASSERT_EQ(ReadFileBytes(disk + "/firmfile"), name + "33");

    const ProgramOutcome results = run({QStringLiteral("--results"), QStringLiteral("--console")}, "");
    EXPECT_EQ(results.status, 0);
    EXPECT_TRUE(results.out.starts_with("Market " + shown + ", round 1, ")) << results.out;
    EXPECT_EQ(results.err, "");

    // No status is kept here because all of these refusals end with 1 and print nothing on
    // standard output.
    struct Case {
        const char* name;
        QStringList arguments;
        std::string err;
    };
    // The first two take the name from the record, the last two from the command line. Both ways
    // must be escaped, since either text ends up in an error message.
    const Case refusals[] = {
        {"a round the market does not have",
         {QStringLiteral("--results"), QStringLiteral("--round"), QStringLiteral("5")},
         "The record of market '" + shown + "' holds no round 5.\n"},
        {"a firm's files of that round",
         {QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--round"), QStringLiteral("5"),
          QStringLiteral("--disk"), QString::fromStdString(disk)},
         "The record of market '" + shown + "' holds no round 5.\n"},
        {"a market typed with an escape sequence",
         {QStringLiteral("--results"), QStringLiteral("--market"), QStringLiteral("x\x1b[2J")},
         "The record holds no market named 'x\\x1b[2J'\n"},
        {"a replay of a folder typed with an escape sequence",
         {QStringLiteral("--replay"), QStringLiteral("no\x1b[2Jsuch"), QStringLiteral("--disk"),
          QString::fromStdString(disk)},
         "hotelsim: no\\x1b[2Jsuch is not a recorded round.\n"},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        const ProgramOutcome outcome = run(c.arguments, "");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }

    // These runs are searched as a whole, because the name may turn up in notices and menus that
    // the comparisons above do not look at. A result of npos means that no such byte was found.
    for (const ProgramOutcome* outcome : {&initialized, &played, &results}) {
        EXPECT_EQ(FirstSteeringByte(outcome->out), std::string::npos) << outcome->out;
        EXPECT_EQ(FirstSteeringByte(outcome->err), std::string::npos) << outcome->err;
    }
}

TEST_F(RecordProgramTest, TwoProgramsInitializingOneNameAtOnceKeepTwoMarkets)
{
    // Over and over, with their disks and balance files apart, two programs
    // are brought to the notice just before the first file of the disk and
    // then let go together: each "Initialize" is a market of its own with
    // its own command.
    constexpr int Rounds = 6;
    // The menu choice, an empty line, the name and the number of firms. With nothing more to read,
    // the program stands still at the next notice.
    const std::string upToTheDisk = "1\n\nbay\n3\n";
    const std::string waiting = "please insert a disk with enough space\n";
    const std::string rest = "\n\n\n\n\n3\n\n";
    // Both programs get the same XDG_DATA_HOME and so write into one record; that shared folder is
    // what the test is about. Their working folders and disks differ.
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
    for (int i = 0; i < Rounds; ++i) {
        // Declared inside the loop, so each pass starts with new processes. If a check leaves the
        // test early, the QProcess destructor ends a program that is still running.
        QProcess programs[2];
        for (int p = 0; p < 2; ++p) {
            const std::string folder = scratch.makeDirectory("class" + std::to_string(i) + "-" + std::to_string(p));
            programs[p].setProcessEnvironment(environment);
            programs[p].setWorkingDirectory(QString::fromStdString(folder));
            programs[p].start(QStringLiteral(HOTELSIM_EXECUTABLE),
                              {QStringLiteral("--console"), QStringLiteral("--disk"),
                               QString::fromStdString(scratch.makeDirectory("class" + std::to_string(i) + "-" +
                                                                            std::to_string(p) + "/disk"))});
            ASSERT_TRUE(programs[p].waitForStarted(10000));
            programs[p].write(upToTheDisk.data(), static_cast<qint64>(upToTheDisk.size()));
        }
        for (QProcess& program : programs) {
            std::string printed;
            // Output may arrive in pieces, so it is collected until it ends with the notice. A
            // silence of ten seconds makes waitForReadyRead return false, and the check below then
            // prints what did arrive.
            while (!printed.ends_with(waiting) && program.waitForReadyRead(10000))
                printed += program.readAllStandardOutput().toStdString();
            ASSERT_TRUE(printed.ends_with(waiting)) << printed;
        }
        // Both programs are given their remaining input before either is waited for. Waiting
        // inside this loop would let the first finish before the second went on, and they would no
        // longer meet in the record.
        for (QProcess& program : programs) {
            program.write(rest.data(), static_cast<qint64>(rest.size()));
            program.closeWriteChannel();
        }
        for (QProcess& program : programs) {
            ASSERT_TRUE(program.waitForFinished(30000));
            EXPECT_EQ(program.exitCode(), 0);
            EXPECT_EQ(program.readAllStandardError().toStdString(), "");
        }
    }

    const std::vector<MarketEntry> markets = record().markets();
    // Six passes with two programs each make 12 markets; fewer would mean that two programs had
    // shared one.
    ASSERT_EQ(markets.size(), 2u * Rounds);
    std::vector<std::string> folders;
    for (const MarketEntry& market : markets) {
        SCOPED_TRACE(market.folder);
        folders.push_back(market.folder);
        EXPECT_EQ(market.name, "bay");
        const std::vector<CommandEntry> commands = record().commands(market.folder);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, CommandKind::Initialize);
        EXPECT_TRUE(commands[0].complete);
        // One parameters file, three firm files and three result files make 7. A larger or smaller
        // count would show files of the two programs mixed or lost.
        EXPECT_EQ(record().describe(commands[0].folder)->files.size(), 7u);
    }
    // std::unique compares neighbours only, so equal folders have to be brought together by
    // sorting first. It returns end() when there are no duplicates.
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(std::unique(folders.begin(), folders.end()), folders.end());
}

TEST_F(RecordProgramTest, AMistypedInitializeLeavesTheRecordAsItWas)
{
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    const std::vector<MarketEntry> before = record().markets();

    // The word is typed where the number of firms belongs. The program reports it and goes on, so
    // the input still has to choose "End" from the menu.
    const ProgramOutcome mistyped = runOnDisk("1\n\nwest\nthree\n3\n\n");

    EXPECT_EQ(mistyped.err, "'three' is not a valid integer value.\n");
    // The name "west" was accepted before the mistake, so the count shows that no market was
    // started for it, and the last entry is still the earlier one with its single command.
    const std::vector<MarketEntry> after = record().markets();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.back().name, "bay");
    EXPECT_EQ(record().commands(after.back().folder).size(), 1u);
}

// The names of the files in a folder, sorted.
std::vector<std::string> FolderFiles(const std::string& folder)
{
    std::vector<std::string> names;
    // Takes what lies directly in the folder, without going into subfolders. The iterator has no
    // fixed order, which is why the names are sorted; lists compared with the result must be in
    // sorted order as well.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(RecordProgramTest, ARoundThatStoppedIsFinishedWithTheWholeRoundsBytes)
{
    struct Case {
        const char* how;
        // An ASSERT inside one of these functions leaves that function only. The test then carries
        // on with the check that the round is incomplete.
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"firm 2's result file is a folder: the round fails there",
         [&] {
             // The file left there by round 1 has to go first, because a folder cannot be created
             // under a name that is taken.
             std::filesystem::remove(disk + "/resultfile2");
             std::filesystem::create_directory(disk + "/resultfile2");
             const ProgramOutcome failed = runOnDisk(RoundOfThree);
             // The number, and the system's own words for it.
             EXPECT_EQ(failed.err, "I/O error 21.\n  a:resultfile2 is " + disk + "/resultfile2 (Is a directory)\n");
             // The empty folder is taken away again, so that the finish below can write the file
             // under this name.
             std::filesystem::remove(disk + "/resultfile2");
         }},
        {"the program killed while it waits at the notice for resultfile 2",
         [&] {
             // This program must be stopped halfway, while run() comes back only after the end, so
             // the process is handled directly. Its environment and folders have to match those of
             // run(), or it would work on another record.
             QProcessEnvironment environment = NoDisplay();
             environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
             QProcess program;
             program.setProcessEnvironment(environment);
             program.setWorkingDirectory(QString::fromStdString(scratch.path()));
             program.start(QStringLiteral(HOTELSIM_EXECUTABLE),
                           {QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(disk)});
             ASSERT_TRUE(program.waitForStarted(10000));
             // The menu's choice and five notices: the start, three firms'
             // decisions and firm 1's result file.
             program.write("2\n\n\n\n\n\n");
             std::string printed;
             while (printed.find("resultfile 2 now") == std::string::npos && program.waitForReadyRead(10000))
                 printed += program.readAllStandardOutput().toStdString();
             ASSERT_NE(printed.find("resultfile 2 now"), std::string::npos) << printed;
             // These are still the bytes of round 1. They must be unchanged after the kill, which
             // shows that nothing is written before the notice is dismissed.
             const std::string firstRound = ReadFileBytes(disk + "/resultfile2");
             // On Unix this is SIGKILL, which the program cannot catch, so it has no chance to
             // tidy up or to complete its record.
             program.kill();
             program.waitForFinished(10000);
             EXPECT_EQ(ReadFileBytes(disk + "/resultfile2"), firstRound);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // All state of the previous case goes: the record, the balance file and the disk. If the
        // old record stayed, the next initialization would add a second market and commandFolder()
        // would no longer find its one market.
        std::filesystem::remove_all(scratch.file("data"));
        std::filesystem::remove(scratch.file("balancefile"));
        clearDisk();
        ASSERT_EQ(runOnDisk(InitializeThree).err, "");
        ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
        c.stop();
        const std::string round = commandFolder("03-round");
        ASSERT_FALSE(record().describe(round)->complete());

        // Two line ends for two notices, those of firms 2 and 3. Firm 1's file was written before
        // the stop and is not asked about again.
        const ProgramOutcome finished =
            run({QStringLiteral("--finish"), QStringLiteral("--disk"), QString::fromStdString(disk)}, "\n\n");
        EXPECT_EQ(finished.status, 0);
        EXPECT_EQ(finished.out, "Computing and writing students resultfile 2 now\n"
                                "Computing and writing students resultfile 3 now\n"
                                "Round 2 of market 'bay' is finished: resultfile2, resultfile3 written; resultfile1 "
                                "was written before.\n");
        EXPECT_EQ(finished.err, "");

        // The same round played again from its seeds into another folder.
        const std::string replayDisk = scratch.file("replay");
        // The second case uses the same folder name, so the files of the first replay are removed
        // before the folder is made anew.
        std::filesystem::remove_all(replayDisk);
        std::filesystem::create_directory(replayDisk);
        const ProgramOutcome replayed = run({QStringLiteral("--replay"), QString::fromStdString(round),
                                             QStringLiteral("--disk"), QString::fromStdString(replayDisk)},
                                            "");
        EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
        // Firm 1's file comes from the run that stopped and the other two from the finish.
        // Comparing all three with one uninterrupted replay shows that the two parts belong to the
        // same round.
        for (int firm = 1; firm <= 3; ++firm) {
            const std::string name = "resultfile" + std::to_string(firm);
            EXPECT_EQ(ReadFileBytes(disk + "/" + name), ReadFileBytes(replayDisk + "/" + name)) << name;
        }

        // The record's command is the whole round's: no new one.
        EXPECT_EQ(record().commands(marketFolder()).size(), 3u);
        EXPECT_TRUE(record().describe(round)->complete());
        ExpectCopiesEqualDisk(record(), round, disk, {{1, "resultfile1"}, {2, "resultfile2"}, {3, "resultfile3"}});
        ExpectFiguresAgree(round, disk, 3, true);

        // Finishing twice must do no harm: the round is complete now, so this run refuses before
        // any notice and needs no input.
        const ProgramOutcome again =
            run({QStringLiteral("--finish"), QStringLiteral("--disk"), QString::fromStdString(disk)}, "");
        EXPECT_EQ(again.status, 1);
        EXPECT_EQ(again.out, "");
        EXPECT_EQ(again.err, "Round 2 of market 'bay' is complete: there is nothing to finish.\n");
    }
}

TEST_F(RecordProgramTest, FinishAndReissueSayWhatTheyDid)
{
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
    const std::string fresh = scratch.makeDirectory("fresh");
    const QString freshArgument = QString::fromStdString(fresh);
    const std::string notice = "I am writing the files of students firm ";
    // Taken from the record once, as the expected bytes for the cases that end with round 1's file
    // on the disk.
    const std::string latest2 = *record().fileBytes(commandFolder("02-round"), 2, "resultfile2");
    const std::string question =
        "resultfile2 on " + fresh + " holds other results. Replace it?\nReplace/Keep it [Keep it]\n";
    // The two maps and the list describe the target folder, keyed by file name. The list names
    // everything that may be there afterwards, while the second map need only give the files whose
    // bytes matter to the case.
    struct Case {
        const char* what;
        QStringList arguments;
        std::map<std::string, std::string> before; // the fresh folder's files before
        std::string input;
        int status;
        std::string out;
        std::string err;
        std::vector<std::string> files;           // the fresh folder's files after
        std::map<std::string, std::string> after; // some of them, byte for byte
    };
    // In the inputs the first line end dismisses the notice and a further line answers a question;
    // an empty answer takes the default, "Keep it". Firm 1 alone gets the parameters file. The
    // request for firm 4 is refused before the notice, so its output is empty although input is at
    // hand.
    const Case cases[] = {
        {"a round that ended",
         {QStringLiteral("--finish")},
         {},
         "",
         1,
         "",
         "Round 1 of market 'bay' is complete: there is nothing to finish.\n",
         {},
         {}},
        {"a market the record does not hold",
         {QStringLiteral("--finish"), QStringLiteral("--market"), QStringLiteral("nowhere")},
         {},
         "",
         1,
         "",
         "The record holds no market named 'nowhere'\n",
         {},
         {}},
        {"a lost stick",
         {QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--disk"), freshArgument},
         {},
         "\n",
         0,
         notice + "2 again now\nFirm 2: firmfile, resultfile2 (round 1) written to " + fresh + ".\n",
         "",
         {"firmfile", "resultfile2"},
         {{"firmfile", "bay32"}, {"resultfile2", latest2}}},
        {"the first firm's lost stick",
         {QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--disk"), freshArgument},
         {},
         "\n",
         0,
         notice + "1 again now\nFirm 1: parameters, firmfile, resultfile1 (round 1) written to " + fresh + ".\n",
         "",
         {"firmfile", "parameters", "resultfile1"},
         {{"parameters", ReadFileBytes(disk + "/parameters")}}},
        {"the initialization's files",
         {QStringLiteral("--reissue"), QStringLiteral("3"), QStringLiteral("--round"), QStringLiteral("0"),
          QStringLiteral("--disk"), freshArgument},
         {},
         "\n",
         0,
         notice + "3 again now\nFirm 3: firmfile, resultfile3 (initialization) written to " + fresh + ".\n",
         "",
         {"firmfile", "resultfile3"},
         {}},
        {"a stick holding other results: Keep it",
         {QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--disk"), freshArgument},
         {{"resultfile2", "the student's notes"}},
         "\n\n",
         0,
         notice + "2 again now\n" + question + "Firm 2: firmfile written to " + fresh +
             "; resultfile2 kept as it was.\n",
         "",
         {"firmfile", "resultfile2"},
         {{"resultfile2", "the student's notes"}}},
        {"a stick holding other results: Replace",
         {QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--disk"), freshArgument},
         {{"resultfile2", "the student's notes"}},
         "\nreplace\n",
         0,
         notice + "2 again now\n" + question + "Firm 2: firmfile, resultfile2 (round 1) written to " + fresh + ".\n",
         "",
         {"firmfile", "resultfile2"},
         {{"resultfile2", latest2}}},
        // A folder whose firm file names another firm and stays so gets
        // nothing: its students would read firm 2's results.
        {"another firm's firm file: Keep it",
         {QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--disk"), freshArgument},
         {{"firmfile", "bay33"}},
         "\n\n",
         1,
         notice + "2 again now\nfirmfile on " + fresh + " holds another firm. Replace it?\nReplace/Keep it [Keep it]\n",
         "Firm 2: nothing written to " + fresh + ", whose firmfile holds firm 3 of bay.\n",
         {"firmfile"},
         {{"firmfile", "bay33"}}},
        {"Escape at the notice",
         {QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--disk"), freshArgument},
         {},
         "\x1b\n",
         1,
         notice + "2 again now\n",
         "Cancelled: nothing was written.\n",
         {},
         {}},
        {"a firm the market does not have",
         {QStringLiteral("--reissue"), QStringLiteral("4"), QStringLiteral("--disk"), freshArgument},
         {},
         "\n",
         1,
         "",
         "The record of market 'bay' holds no files of firm 4.\n",
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty folder, filled only from its own list of files. That
        // makes the cases independent of their order.
        std::filesystem::remove_all(fresh);
        std::filesystem::create_directory(fresh);
        for (const auto& [name, bytes] : c.before)
            WriteFileBytes(fresh + "/" + name, bytes);

        const ProgramOutcome outcome = run(c.arguments, c.input);

        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
        // Compares the complete list of names, so a file too many, such as a temporary one left
        // behind, fails as well.
        EXPECT_EQ(FolderFiles(fresh), c.files);
        for (const auto& [name, bytes] : c.after)
            EXPECT_EQ(ReadFileBytes(fresh + "/" + name), bytes) << name;
    }
}

// A finish writes where drive a: is; a --disk folder of another market holds
// that market's results, which go only when the operator says so, as with
// --reissue. "Keep it" leaves the round to be finished later.
TEST_F(RecordProgramTest, FinishAsksBeforeItWritesOverAnotherMarketsResults)
{
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    // The round stops at firm 2: a folder that holds a file is in the way of
    // its result file.
    std::filesystem::create_directories(disk + "/.resultfile2.hotelsim-new/work");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "A folder is in the way of the file to be written: remove it.\n  " + disk +
                                               "/.resultfile2.hotelsim-new\n");
    // The unfinished round belongs to "bay", but this folder is filled as the disk of a market
    // "sea", with files under the very names the finish is about to write.
    const std::string sea = scratch.makeDirectory("sea");
    const QStringList finish = {QStringLiteral("--finish"), QStringLiteral("--disk"), QString::fromStdString(sea)};
    const std::string notice = "Computing and writing students resultfile ";
    const std::string question = " on " + sea + " holds other results. Replace it?\nReplace/Keep it [Keep it]\n";
    WriteFileBytes(sea + "/firmfile", "sea32");
    WriteFileBytes(sea + "/resultfile2", "sea's firm 2");
    WriteFileBytes(sea + "/resultfile3", "sea's firm 3");

    // The first line end dismisses firm 2's notice and the second takes "Keep it". The run ends
    // there: firm 3 is not reached, so its file is untouched without a question.
    const ProgramOutcome kept = run(finish, "\n\n");
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.out, notice + "2 now\nresultfile2" + question);
    EXPECT_EQ(kept.err, "Round 1 of market 'bay' is not finished: resultfile2 on " + sea + " was kept as it was.\n");
    EXPECT_EQ(ReadFileBytes(sea + "/resultfile2"), "sea's firm 2");
    EXPECT_EQ(ReadFileBytes(sea + "/resultfile3"), "sea's firm 3");
    EXPECT_FALSE(record().describe(commandFolder("02-round"))->complete());

    // Each firm needs two lines, an empty one for its notice and "replace" for its question. That
    // it starts again with firm 2 shows that the earlier refusal left the round as it was.
    const ProgramOutcome replaced = run(finish, "\nreplace\n\nreplace\n");
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(replaced.err, "");
    EXPECT_EQ(replaced.out, notice + "2 now\nresultfile2" + question + notice + "3 now\nresultfile3" + question +
                                "Round 1 of market 'bay' is finished: resultfile2, resultfile3 written; resultfile1 "
                                "was written before.\n");
    // The finish must also put the new file into the record, and the same bytes in both places.
    EXPECT_EQ(ReadFileBytes(sea + "/resultfile2"), *record().fileBytes(commandFolder("02-round"), 2, "resultfile2"));
    EXPECT_TRUE(record().describe(commandFolder("02-round"))->complete());
}

// Two classes that both kept the default name: nothing guesses which one a
// lost stick belongs to; the folder's name picks one.
TEST_F(RecordProgramTest, MarketsOfOneNameAreNeverGuessed)
{
    // The name box left with Escape keeps "market".
    const std::string initializeMarket = "1\n\n\x1b\n2\n\n\n\n\n3\n\n";
    const std::string classA = scratch.makeDirectory("classA");
    const std::string classB = scratch.makeDirectory("classB");
    // Does the same as runOnDisk(), but with a disk folder chosen per call, since each class has
    // its own.
    const auto onDisk = [&](const std::string& folder, const std::string& input) {
        return run({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(folder)}, input);
    };
    ASSERT_EQ(onDisk(classA, initializeMarket).err, "");
    // Six notices for two firms, against eight for three. The round is played before class B is
    // initialized, so it counts for class A, as the expected message says.
    ASSERT_EQ(onDisk(classA, "2\n\n\n\n\n\n\n3\n\n").err, "");
    ASSERT_EQ(onDisk(classB, initializeMarket).err, "");
    const std::vector<MarketEntry> markets = record().markets();
    ASSERT_EQ(markets.size(), 2u);
    // The --market argument takes the folder's name and not its full path, so the last part is cut
    // out. Class A was started first and is expected first in the list.
    const std::string folderA = std::filesystem::path(markets[0].folder).filename().string();
    const std::string folderB = std::filesystem::path(markets[1].folder).filename().string();
    const std::string fresh = scratch.makeDirectory("fresh");

    // The target folder is empty and no market is given, so nothing tells the two apart.
    const ProgramOutcome refused =
        run({QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--disk"), QString::fromStdString(fresh)},
            "\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    const std::string named = "The record holds 2 markets named 'market': " + folderA;
    EXPECT_EQ(refused.err.substr(0, named.size()), named);
    // The message also gives the times at which the markets were started, which differ from run to
    // run. Only the fixed parts around them are looked for.
    EXPECT_NE(refused.err.find(", 1 round played) and " + folderB + " (started "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(", no round played). Pick one with --market and its folder's name.\n"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(FolderFiles(fresh), std::vector<std::string>{});
    // The name alone picks none either.
    EXPECT_EQ(run({QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--market"),
                   QStringLiteral("market"), QStringLiteral("--disk"), QString::fromStdString(fresh)},
                  "\n")
                  .err,
              refused.err);

    const ProgramOutcome picked =
        run({QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--market"),
             QString::fromStdString(folderA), QStringLiteral("--disk"), QString::fromStdString(fresh)},
            "\n");
    EXPECT_EQ(picked.status, 0);
    EXPECT_EQ(picked.out, "I am writing the files of students firm 1 again now\nFirm 1: parameters, firmfile, "
                          "resultfile1 (round 1) written to " +
                              fresh + ".\n");
    EXPECT_EQ(ReadFileBytes(fresh + "/resultfile1"), ReadFileBytes(classA + "/resultfile1"));
    // Class A's stick in drive a: says which market it is.
    std::filesystem::remove_all(fresh);
    // Firm 2 is the last of the two firms, so the firm file on class A's disk is its own and no
    // question about another firm comes up.
    const ProgramOutcome byStick = run(
        {QStringLiteral("--reissue"), QStringLiteral("2"), QStringLiteral("--disk"), QString::fromStdString(classA)},
        "\n");
    EXPECT_EQ(byStick.status, 0) << byStick.err;
    EXPECT_EQ(byStick.err, "");
}

// No market is initialized in this test, so the record is empty throughout, and both kinds of
// refusal can be told apart by their status.
TEST_F(RecordProgramTest, TheRecordModesRefuseWhatTheyCannotDo)
{
    struct Case {
        QStringList arguments;
        int status;
        std::string err;
    };
    // Arguments that are wrong in themselves end with 2, and requests the empty record cannot meet
    // end with 1. The arguments are judged first: "--csv - --pdf -" gives 2 although there is no
    // market, while a single --csv with a file name gets as far as the record and gives 1.
    const Case cases[] = {
        {{QStringLiteral("--reissue"), QStringLiteral("0")},
         2,
         "hotelsim: --reissue needs a firm number from 1 to 10\n"},
        {{QStringLiteral("--reissue"), QStringLiteral("1"), QStringLiteral("--round"), QStringLiteral("x")},
         2,
         "hotelsim: --round needs a whole number from 0 up\n"},
        {{QStringLiteral("--market"), QStringLiteral("bay"), QStringLiteral("--replay"), QStringLiteral("x"),
          QStringLiteral("--disk"), QStringLiteral("d")},
         2,
         "hotelsim: --market does not go with --replay, and --round goes with --reissue or --results\n"},
        {{QStringLiteral("--replay"), QStringLiteral("x")}, 2, "hotelsim: --replay needs --disk DIR\n"},
        {{QStringLiteral("--results"), QStringLiteral("--reissue"), QStringLiteral("1")},
         2,
         "hotelsim: --results, --reissue, --replay and --finish go one at a time\n"},
        {{QStringLiteral("--reissue"), QStringLiteral("1")}, 1, "The record holds no market yet.\n"},
        {{QStringLiteral("--results")}, 1, "The record holds no market yet.\n"},
        {{QStringLiteral("--finish")}, 1, "The record holds no market yet.\n"},
        {{QStringLiteral("--csv"), QStringLiteral("out.csv")}, 2, "hotelsim: --csv and --pdf go with --results\n"},
        {{QStringLiteral("--console"), QStringLiteral("--pdf"), QStringLiteral("out.pdf")},
         2,
         "hotelsim: --csv and --pdf go with --results\n"},
        {{QStringLiteral("--results"), QStringLiteral("--csv"), QStringLiteral("out.csv")},
         1,
         "The record holds no market yet.\n"},
        {{QStringLiteral("--results"), QStringLiteral("--csv"), QStringLiteral("-"), QStringLiteral("--pdf"),
          QStringLiteral("-")},
         2,
         "hotelsim: --csv - and --pdf - cannot both write to standard output\n"},
        {{QStringLiteral("--finish"), QStringLiteral("--force")}, 2, "hotelsim: --force goes with --replay\n"},
        // The projector view alone says why it cannot show before it opens.
        {{QStringLiteral("--results"), QStringLiteral("--show"), QStringLiteral("--platform"),
          QStringLiteral("offscreen")},
         1,
         "The record holds no market yet.\n"},
        {{QStringLiteral("--results"), QStringLiteral("--show")},
         1,
         "hotelsim: no display found, running in text mode\nThe record holds no market yet.\n"},
    };
    for (const Case& c : cases) {
        // The joined arguments serve as the case's name, so the table needs no separate
        // description.
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProgramOutcome outcome = run(c.arguments, "");
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
}

// Runs the program with its standard output on a terminal of its own (a
// pseudo-terminal), as a person at a terminal starts it: how it ended, what
// it printed there, with the terminal's CR LF line ends made LF again, and
// its standard error.
ProgramOutcome RunAtATerminal(const QStringList& arguments, const std::string& workingDirectory,
                              const QProcessEnvironment& environment)
{
    ProgramOutcome outcome;
    // The test keeps the master side and the program gets the other. O_NOCTTY prevents the new
    // terminal from becoming the controlling terminal of the test.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The other side can be opened only after grantpt and unlockpt, so both must succeed before
    // ptsname is used.
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return outcome;
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(workingDirectory));
    // Giving the terminal's path as the output file makes the program's standard output a real
    // terminal. Standard error stays a pipe and is read separately. The name is converted at once
    // because ptsname returns a buffer that a later call may overwrite.
    process.setStandardOutputFile(QString::fromLocal8Bit(::ptsname(master)));
    process.start(QStringLiteral(HOTELSIM_EXECUTABLE), arguments);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30000));
    // A program that crashed has no exit code of its own. The -1 keeps it apart from the statuses
    // that the cases expect.
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.err = process.readAllStandardError().toStdString();
    std::string& printed = outcome.out;
    char buffer[4096];
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // The program has ended, so no more output can come. Without O_NONBLOCK a read of the emptied
    // terminal might wait for ever; with it the read returns an error, which ends the loop just as
    // an end of file does.
    for (ssize_t got = ::read(master, buffer, sizeof buffer); got > 0; got = ::read(master, buffer, sizeof buffer))
        printed.append(buffer, static_cast<std::size_t>(got));
    ::close(master);
    // Takes out every CR and not only those before an LF, so the expected texts must not contain
    // any either.
    printed.erase(std::remove(printed.begin(), printed.end(), '\r'), printed.end());
    return outcome;
}

// Why this machine cannot give the program a pseudo-terminal (a chroot
// without /dev/pts cannot), or nothing when it can.
std::optional<std::string> NoPseudoTerminal()
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0)
        return std::string("posix_openpt: ") + std::strerror(errno);
    // Holds the first problem met. Once it is set the later steps are skipped, so errno still
    // belongs to the call that is named.
    std::optional<std::string> problem;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0)
        problem = std::string("grantpt: ") + std::strerror(errno);
    const char* name = problem ? nullptr : ::ptsname(master);
    // Opens the terminal by its path as well, since creating the master side can succeed where the
    // path cannot be opened. That is the step the program's output depends on.
    const int terminal = name == nullptr ? -1 : ::open(name, O_RDWR | O_NOCTTY);
    if (!problem && terminal < 0)
        problem = std::string(name == nullptr ? "ptsname" : name) + ": " + std::strerror(errno);
    // Both ends are closed on every way out, as this was only a trial; RunAtATerminal opens a
    // terminal of its own.
    if (terminal >= 0)
        ::close(terminal);
    ::close(master);
    return problem;
}

// What a person at a terminal is shown: the league table grouped by
// thousands, a CSV asked for on standard output as one escaped line per row,
// and no PDF's bytes at all.
TEST_F(RecordProgramTest, TheResultsAtATerminalAreForAPersonToRead)
{
    // Skips instead of failing, because a machine without such terminals says nothing about the
    // program.
    if (const std::optional<std::string> problem = NoPseudoTerminal())
        GTEST_SKIP() << "no pseudo-terminal here (" << *problem << ")";
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
    const std::string round = commandFolder("02-round");
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
    // The CSV's rows with the terminal's line ends.
    std::string rows = MarketCsv(results(), std::nullopt);
    // Erases the CR alone. The LF then stands at the position end, so the next search starts there
    // and moves on to the following row.
    for (std::size_t end = rows.find("\r\n"); end != std::string::npos; end = rows.find("\r\n", end))
        rows.erase(end, 1);
    const ProgramCase cases[] = {
        {"the league table",
         {QStringLiteral("--results"), QStringLiteral("--console")},
         0,
         textFormOf(round, true),
         ""},
        {"--csv -", {QStringLiteral("--results"), QStringLiteral("--csv"), QStringLiteral("-")}, 0, rows, ""},
        {"--pdf -",
         {QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("-")},
         1,
         "",
         "Standard output is a terminal: --pdf - writes the PDF to a pipe or a file.\n"},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The scratch folder and the same XDG_DATA_HOME as in run(), so the program at the
        // terminal reads the record that the runs above have made.
        const ProgramOutcome shown = RunAtATerminal(c.arguments, scratch.path(), environment);
        EXPECT_EQ(shown.status, c.status);
        EXPECT_EQ(shown.out, c.out);
        EXPECT_EQ(shown.err, c.err);
    }
    const std::string grouped = textFormOf(round, true);
    // The heading has commas of its own, so the search starts after it and its line end. This
    // makes sure that the expected text really is grouped, which the comparison above would not
    // reveal by itself.
    EXPECT_NE(grouped.find(',', headingOf(round).size() + 1), std::string::npos) << grouped;
    // The "-" must be understood as standard output and not as the name of a file to create.
    EXPECT_FALSE(PathExists(scratch.file("-")));
}

TEST_F(RecordProgramTest, TheResultsForAScript)
{
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
    const std::string market = marketFolder();
    const std::string round = commandFolder("03-round");

    // In a pipe: the rank and plain digits.
    const ProgramOutcome piped = run({QStringLiteral("--results"), QStringLiteral("--console")}, "");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    const std::string heading = headingOf(round) + "\n";
    ASSERT_TRUE(piped.out.starts_with(heading)) << piped.out;
    // The heading is cut off first because it contains commas, and the check below allows none in
    // the table.
    const std::string table = piped.out.substr(heading.size());
    EXPECT_TRUE(table.starts_with("rank  firm  guests  share %  individuals  groups  a la carte  total revenue  "
                                  "profit/loss  taxes\n"))
        << table;
    EXPECT_EQ(table.find(','), std::string::npos) << table;
    std::vector<std::string> ranks;
    // Here line is the position of a line end, and the rank is the four characters after it. The
    // first one found ends the titles; the last one has nothing after it and stops the loop. The
    // order of the list also shows that the rows come by rank.
    for (std::size_t line = table.find('\n'); line + 1 < table.size(); line = table.find('\n', line + 1))
        ranks.push_back(table.substr(line + 1, 4));
    EXPECT_EQ(ranks, (std::vector<std::string>{"   1", "   2", "   3"}));

    // Round 0: the opening figures the record holds for the initialization.
    const ProgramOutcome opening = run(
        {QStringLiteral("--results"), QStringLiteral("--console"), QStringLiteral("--round"), QStringLiteral("0")}, "");
    EXPECT_EQ(opening.status, 0);
    EXPECT_EQ(opening.err, "");
    // All three firms open alike and both sides balance: 5000000 + 200000 + 300000 = 5500000 for
    // the assets, and 500000 + 5000000 + 0 = 5500000 for the liabilities. Round 0 has no rank
    // column, so each row begins with the firm.
    const std::string openingRow =
        "    5000000         200000          300000       5500000  500000              5000000        0            "
        "5500000\n";
    std::string openingTable = "firm  buildings  cash and bank  debts (assets)  total assets  shares  "
                               "debts (liabilities)  reserve  total liabilities\n";
    for (const char* firm : {"   1", "   2", "   3"})
        openingTable += firm + openingRow;
    EXPECT_EQ(opening.out, headingOf(commandFolder("01-initialize")) + "\n" + openingTable);

    // --csv writes the market's CSV through the round, with no window.
    const std::string csv = scratch.file("seaside.csv");
    // The file is given by a relative name, which is taken from the program's working folder; csv
    // is the full path of the same file.
    const ProgramOutcome saved = run({QStringLiteral("--results"), QStringLiteral("--csv"),
                                      QStringLiteral("seaside.csv"), QStringLiteral("--round"), QStringLiteral("1")},
                                     "");
    EXPECT_EQ(saved.status, 0);
    EXPECT_EQ(saved.out, "Saved seaside.csv in " + scratch.path() + ".\n");
    EXPECT_EQ(saved.err, "");
    EXPECT_EQ(ReadFileBytes(csv), MarketCsv(results(), 1));
    const std::optional<std::vector<CsvRow>> rows = ParseCsv(ReadFileBytes(csv));
    ASSERT_TRUE(rows);
    // A header and three firms for each of rounds 0 and 1: 1 + 3 + 3 = 7.
    ASSERT_EQ(rows->size(), 7u);
    // Rows 1 to 3 are round 0 and rows 4 to 6 are round 1. Looking at the first of each and at the
    // last row shows where the rounds change and that round 2 is left out.
    EXPECT_EQ((CsvRow{rows->at(1)[0], rows->at(4)[0], rows->at(6)[0]}), (CsvRow{"0", "1", "1"}));
    // Without --round, through the last round.
    ASSERT_EQ(run({QStringLiteral("--results"), QStringLiteral("--csv"), QString::fromStdString(csv)}, "").status, 0);
    // The file from the run before is replaced without a question, and now has round 2 as well.
    EXPECT_EQ(ReadFileBytes(csv), MarketCsv(results(), std::nullopt));

    // A file that cannot be written is said, and the old one stays.
    struct Case {
        const char* what;
        QStringList arguments;
        std::string err;
    };
    // A folder with a name that looks like a CSV file, for the case where the target exists but
    // cannot be written as a file.
    const std::string folder = scratch.makeDirectory("results.csv");
    // The last two cases protect the record: neither a direct path nor one through a link may
    // write into it. The message names the folder as the user typed it, so the link case expects
    // "to-market" and not the market's folder.
    const Case failures[] = {
        {"a folder that does not exist",
         {QStringLiteral("--results"), QStringLiteral("--csv"), QStringLiteral("no/such/x.csv")},
         "Could not save x.csv in " + scratch.file("no/such") + ": No such file or directory.\n"},
        {"a folder in the file's place",
         {QStringLiteral("--results"), QStringLiteral("--csv"), QString::fromStdString(folder)},
         "Could not save results.csv in " + scratch.path() + ": Is a directory.\n"},
        {"a round the market does not have",
         {QStringLiteral("--results"), QStringLiteral("--csv"), QString::fromStdString(csv), QStringLiteral("--round"),
          QStringLiteral("3")},
         "The record of market 'bay' holds no round 3.\n"},
        {"a name that ends in a slash",
         {QStringLiteral("--results"), QStringLiteral("--csv"), QStringLiteral("seaside.csv/")},
         "Could not save seaside.csv in " + scratch.path() + ": a name that ends in \"/\" names a folder.\n"},
        {"the record's own figures.csv",
         {QStringLiteral("--results"), QStringLiteral("--csv"), QString::fromStdString(round + "/figures.csv")},
         "Could not save figures.csv in " + round + ": it is in the instructor's record.\n"},
        {"a PDF in the record, reached through a link",
         {QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("to-market/x.pdf")},
         "Could not save x.pdf in " + scratch.file("to-market") + ": it is in the instructor's record.\n"},
    };
    // The link must exist before the loop runs, because the last case goes through it.
    std::filesystem::create_directory_symlink(market, scratch.file("to-market"));
    // Read before the failing runs, to be compared afterwards: a refused save must leave both the
    // user's CSV and the record's figures as they were.
    const std::string figures = ReadFileBytes(round + "/figures.csv");
    const std::string before = ReadFileBytes(csv);
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        const ProgramOutcome outcome = run(c.arguments, "");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, c.err);
    }
    EXPECT_EQ(ReadFileBytes(csv), before);
    EXPECT_EQ(ReadFileBytes(round + "/figures.csv"), figures);
    EXPECT_FALSE(PathExists(market + "/x.pdf"));

    // "-" is standard output: the file's own bytes, and nothing else.
    const ProgramOutcome csvOut = run({QStringLiteral("--results"), QStringLiteral("--csv"), QStringLiteral("-"),
                                       QStringLiteral("--round"), QStringLiteral("1")},
                                      "");
    EXPECT_EQ(csvOut.status, 0);
    EXPECT_EQ(csvOut.err, "");
    // In a pipe the CSV keeps its CR LF line ends, so the bytes equal those of the saved file. The
    // message "Saved ..." must not appear, or it would become part of the data.
    EXPECT_EQ(csvOut.out, MarketCsv(results(), 1));
    EXPECT_FALSE(PathExists(scratch.file("-")));
    const ProgramOutcome pdfOut = run({QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("-")}, "");
    EXPECT_EQ(pdfOut.status, 0);
    EXPECT_EQ(pdfOut.err, "");
    // Beginning with the PDF signature shows that nothing was printed ahead of the document, and
    // the end marker below that it was not cut off.
    EXPECT_TRUE(pdfOut.out.starts_with("%PDF-")) << pdfOut.out.substr(0, 16);
    EXPECT_TRUE(pdfOut.out.find("%%EOF") != std::string::npos);
    EXPECT_FALSE(PathExists(scratch.file("-")));

    // Started without a runtime folder (from cron, say), it makes the user's
    // own private one instead of Qt's line about it, and takes it again the
    // next time.
    QProcessEnvironment withoutRuntime = NoDisplay();
    withoutRuntime.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    withoutRuntime.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
    // TMPDIR leads to the scratch folder, so the private folder is made where the test can examine
    // it and starts out absent.
    const std::string temporary = scratch.makeDirectory("tmp");
    withoutRuntime.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temporary));
    const ProgramOutcome quiet =
        RunProgram({QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("bay.pdf")}, "",
                   scratch.path(), withoutRuntime);
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, "Saved bay.pdf in " + scratch.path() + ".\n");
    const std::string runtime = temporary + "/hotelsim-runtime-" + std::to_string(::getuid());
    struct stat status {};
    // lstat does not follow links, so a link to a folder would fail the check for a directory.
    ASSERT_EQ(::lstat(runtime.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    // The mask leaves the permission bits: the owner may do everything, the group and others
    // nothing.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    // The folder exists this time. Empty standard error shows that it was accepted as it is.
    const ProgramOutcome again =
        RunProgram({QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("bay.pdf")}, "",
                   scratch.path(), withoutRuntime);
    EXPECT_EQ(again.err, "");
    // A folder of that name that others may enter is not taken: Qt's own
    // line is back.
    ASSERT_EQ(::chmod(runtime.c_str(), 0755), 0);
    const ProgramOutcome shared =
        RunProgram({QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("bay.pdf")}, "",
                   scratch.path(), withoutRuntime);
    // The PDF is still made; the folder decides only whether the warning appears.
    EXPECT_EQ(shared.status, 0);
    EXPECT_NE(shared.err.find("XDG_RUNTIME_DIR"), std::string::npos) << shared.err;
}

TEST_F(RecordProgramTest, AnInterruptedLastRoundShowsTheRoundBeforeAndSaysSo)
{
    ASSERT_EQ(runOnDisk(InitializeThree).err, "");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
    ASSERT_EQ(runOnDisk(RoundOfThree).err, "");
    // The round was played to its end above. This helper changes its folder and the disk so that
    // it counts as interrupted after the first firm.
    StopAfterFirstFirm(commandFolder("03-round"), disk);
    // Two messages for two situations: this one when no round was asked for and the program falls
    // back to round 1, the other when round 2 itself was asked for. Both go to standard error, so
    // a CSV on standard output stays pure data.
    const std::string shown = "Round 2 was interrupted; showing round 1.\n";
    const std::string bare = "Round 2 was interrupted: it holds no figures.\n";
    // This local hides the fixture's results(), which is why the cases write this->results().
    const QString results = QStringLiteral("--results");
    // Without --round the runs succeed with round 1's figures. With --round 2 they end with 1 and
    // print nothing, except the CSV: it covers all rounds up to the one given, so it still has
    // rows to write and ends with 0.
    const ProgramCase cases[] = {
        {"the text form",
         {results, QStringLiteral("--console")},
         0,
         textFormOf(commandFolder("02-round"), false),
         shown},
        {"the CSV", {results, QStringLiteral("--csv"), QStringLiteral("-")}, 0, MarketCsv(this->results(), 1), shown},
        {"the PDF",
         {results, QStringLiteral("--pdf"), QStringLiteral("last.pdf")},
         0,
         "Saved last.pdf in " + scratch.path() + ".\n",
         shown},
        {"the text form of round 2",
         {results, QStringLiteral("--console"), QStringLiteral("--round"), QStringLiteral("2")},
         1,
         "",
         bare},
        {"the PDF of round 2",
         {results, QStringLiteral("--pdf"), QStringLiteral("two.pdf"), QStringLiteral("--round"), QStringLiteral("2")},
         1,
         "",
         bare},
        // Through round 2 is every row there is; the line says why round 2
        // has none.
        {"the CSV through round 2",
         {results, QStringLiteral("--csv"), QStringLiteral("-"), QStringLiteral("--round"), QStringLiteral("2")},
         0,
         MarketCsv(this->results(), 1),
         bare},
        {"the projector at round 2",
         {results, QStringLiteral("--show"), QStringLiteral("--round"), QStringLiteral("2"),
          QStringLiteral("--platform"), QStringLiteral("offscreen")},
         1,
         "",
         bare},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramOutcome outcome = run(c.arguments, "");
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
    // The file was saved by one of the runs in the loop. Its first page must bear the heading of
    // round 1, whose figures are the ones shown.
    const std::vector<std::string> pages = PdfPages(scratch.file("last.pdf"));
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(pages[0].starts_with(headingOf(commandFolder("02-round")))) << pages[0];
    // The refused PDF must not leave a file behind, not even an empty one.
    EXPECT_FALSE(PathExists(scratch.file("two.pdf")));

    // The projector says so as it opens.
    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
    // The projector stays open until it is closed, and run() would wait for its end, so it is
    // started directly with the same record and folder.
    QProcess projector;
    projector.setProcessEnvironment(environment);
    projector.setWorkingDirectory(QString::fromStdString(scratch.path()));
    // waitForReadyRead waits for the current read channel. The line is expected on standard error,
    // so that channel has to be chosen before the wait.
    projector.setReadChannel(QProcess::StandardError);
    projector.start(QStringLiteral(HOTELSIM_EXECUTABLE),
                    {results, QStringLiteral("--show"), QStringLiteral("--platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(projector.waitForStarted(10000));
    std::string said;
    // Reads until a whole line is there, as it may come in pieces. The time limit ends the loop if
    // the program stays silent, and the comparison then fails.
    while (said.find('\n') == std::string::npos && projector.waitForReadyRead(10000))
        said += projector.readAllStandardError().toStdString();
    EXPECT_EQ(said, shown);
    // The message is no reason to stop: the view has to stay open with round 1. Nobody will close
    // it here, so the test kills it afterwards.
    EXPECT_EQ(projector.state(), QProcess::Running);
    projector.kill();
    projector.waitForFinished(10000);
}

} // namespace

// The files the results are exported to: the suggested name and the extension
// rule, the file written whole through the seam, the lines that say where it
// went, and the market's CSV with its rows numbered by round.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "game/files/posix_file_system.h"
#include "record/exports/export_file.h"
#include "record/exports/export_name.h"
#include "record/exports/market_export.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "tests/support/failing_file_system.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Each run of blanks, slashes, controls or markup becomes one dash, dots and dashes at the ends
// are dropped, and a name with nothing left becomes market. In the escape sequence case ESC and
// the bracket give one dash, the tab and the next sign another, and the dash at the end is
// trimmed: bay-2J-b.
TEST(ExportFile, SuggestsTheMarketAndTheRoundAsASafeFileName)
{
    struct Case {
        const char* what;
        std::string market;
        int round;
        std::string name;
    };
    const Case cases[] = {
        {"a plain name", "seaside", 2, "seaside-round-2.csv"},
        {"the initialization", "seaside", 0, "seaside-round-0.csv"},
        {"blanks", "Sea side  hotels", 1, "Sea-side-hotels-round-1.csv"},
        {"a dash among blanks", "Sea - side", 1, "Sea-side-round-1.csv"},
        {"slashes of both kinds", "a/b\\c/../d", 3, "a-b-c-..-d-round-3.csv"},
        {"a name that is a parent folder", "..", 1, "market-round-1.csv"},
        {"dots and dashes at the ends", ".hidden.-", 1, "hidden-round-1.csv"},
        {"dots inside stay", "St.Ives v1.2", 1, "St.Ives-v1.2-round-1.csv"},
        {"an empty name", "", 4, "market-round-4.csv"},
        {"blanks only", "   ", 4, "market-round-4.csv"},
        {"controls, an escape sequence and markup", "bay\x1b[2J\t<b>\n", 1, "bay-2J-b-round-1.csv"},
        {"letters beyond ASCII stay", "Zeez\xc3\xa4\x63ht \xe6\xb5\xb7", 2,
         "Zeez\xc3\xa4\x63ht-\xe6\xb5\xb7-round-2.csv"},
        {"a no-break space, a C1 control and a right-to-left override",
         "a\xc2\xa0"
         "b\xc2\x9b"
         "c\xe2\x80\xae"
         "d",
         1, "a-b-c-d-round-1.csv"},
        // Each byte that is no UTF-8 is the Latin-1 letter the window shows:
        // a name kept before in Latin-1 is named as the same name typed since.
        {"a name kept in Latin-1", "Caf\xe9", 1, "Caf\xc3\xa9-round-1.csv"},
        {"bytes that are no UTF-8 (an overlong slash, a surrogate)", "caf\xe9 \xc0\xaf x\xed\xa0\x80", 1,
         "caf\xc3\xa9-\xc3\x80\xc2\xaf-x\xc3\xad-round-1.csv"},
        {"underscores stay", "bay_2026", 10, "bay_2026-round-10.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExportFileName(c.market, c.round, "csv"), c.name);
    }

    // A name of 255 bytes keeps the ending whole and is cut between characters.
    const std::string longName = ExportFileName(std::string(300, 'a'), 12, "csv");
    // The ending -round-12.csv takes 13 bytes, which leaves 242 for the name.
    EXPECT_EQ(longName, std::string(255 - 13, 'a') + "-round-12.csv");
    // A cut that would fall inside the last character leaves it out.
    EXPECT_EQ(ExportFileName(std::string(242, 'x') + "\xc3\xa4", 1, "csv"), std::string(242, 'x') + "-round-1.csv");
    // 200 letters of two bytes make 400 bytes. The ending takes 12 and leaves 243, an odd number,
    // so 121 whole letters fit in 242 bytes and one byte stays unused.
    std::string umlauts;
    for (int i = 0; i < 200; ++i)
        umlauts += "\xc3\xa4";
    const std::string cut = ExportFileName(umlauts, 1, "csv");
    EXPECT_EQ(cut, umlauts.substr(0, 242) + "-round-1.csv");
    EXPECT_EQ(ExportFileName(std::string(300, 'a'), 12, "pdf").substr(242), "-round-12.pdf");
}

// Only a dot inside the last part of the path, with text on both sides, starts an extension: the
// .1 of seaside-round-2.1 counts, the dots of my.results and .seaside do not. A bare final dot is
// used, not doubled. An empty path or one that ends in a slash stays as typed.
TEST(ExportFile, AddsTheExtensionWhereTheTypedNameHasNone)
{
    struct Case {
        std::string typed;
        std::string path;
    };
    const Case cases[] = {
        {"/home/t/results/seaside", "/home/t/results/seaside.csv"},
        {"/home/t/results/seaside.csv", "/home/t/results/seaside.csv"},
        {"/home/t/results/seaside.CSV", "/home/t/results/seaside.CSV"},
        {"/home/t/results/seaside.txt", "/home/t/results/seaside.txt"},
        {"/home/t/results/seaside-round-2.1", "/home/t/results/seaside-round-2.1"},
        {"/home/t/results/seaside.", "/home/t/results/seaside.csv"},
        {"/home/t/my.results/seaside", "/home/t/my.results/seaside.csv"},
        {"/home/t/results/.seaside", "/home/t/results/.seaside.csv"},
        {"/home/t/results/sea side", "/home/t/results/sea side.csv"},
        {"seaside", "seaside.csv"},
        {"/home/t/results/", "/home/t/results/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(WithExtension(c.typed, "csv"), c.path);
    }
}

// Follows one file through a first write, a rewrite and failed writes, and then tries paths that
// are refused. The result is empty on success and otherwise holds the reason as text.
TEST(ExportFile, WritesTheFileWholeOrLeavesTheOldOne)
{
    ScratchDirectory scratch;
    PosixFileSystem posix;
    const std::string path = scratch.file("seaside-round-2.csv");
    // The instructor's record, where no export goes.
    scratch.makeDirectory("data");
    const std::string record = scratch.makeDirectory("data/hotelsim");

    EXPECT_EQ(WriteExportFile(posix, path, "round,firm\r\n", record), std::nullopt);
    EXPECT_EQ(ReadFileBytes(path), "round,firm\r\n");
    // Written again, with the file's own permissions kept.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(WriteExportFile(posix, path, "new\r\n", record), std::nullopt);
    EXPECT_EQ(ReadFileBytes(path), "new\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    struct Case {
        const char* what;
        SysCall failing;
        int error;
        std::string why;
    };
    const Case failures[] = {
        {"a disk that is full", SysCall::Write, ENOSPC, "No space left on device"},
        {"a sync that fails", SysCall::Sync, EIO, "Input/output error"},
        {"a rename that fails", SysCall::Rename, EACCES, "Permission denied"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        FailingFileSystem failing(posix);
        failing.failEvery(c.failing, c.error);
        EXPECT_EQ(WriteExportFile(failing, path, "lost\r\n", record), c.why);
        EXPECT_EQ(ReadFileBytes(path), "new\r\n");
        // The two entries are the exported file and the data folder; a third would be a temporary
        // file left behind by the failed write.
        EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 2);
    }

    // Made after the failures, as more entries in the folder would upset the count of two.
    const std::string fifo = scratch.file("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directory(scratch.file("folder.csv"));
    fs::create_directories(record + "/bay/02-round");
    // The link stands outside the record but leads to its bay folder, so a check of the path's
    // text alone would let it pass.
    fs::create_directory_symlink(record + "/bay", scratch.file("results"));
    struct Refusal {
        const char* what;
        std::string path;
        std::string why;
    };
    // The ending slash counts before the missing folder, so no/such/ is refused for its slash. In
    // the case with .. the folder folder.csv exists, so the path really leads into the record
    // although its text does not start with the record's path.
    const Refusal refusals[] = {
        {"a folder that is not there", scratch.file("no/such/folder.csv"), "No such file or directory"},
        {"a FIFO", fifo, "Not a regular file"},
        {"a folder", scratch.file("folder.csv"), "Is a directory"},
        {"a name that ends in a slash", scratch.file("seaside.csv/"), "a name that ends in \"/\" names a folder"},
        {"a folder that is not there, with a slash", scratch.file("no/such/"),
         "a name that ends in \"/\" names a folder"},
        {"the record's own folder", record + "/x.csv", "it is in the instructor's record"},
        {"a command's figures.csv", record + "/bay/02-round/figures.csv", "it is in the instructor's record"},
        {"the record through a link", scratch.file("results/x.csv"), "it is in the instructor's record"},
        {"the record by way of ..", scratch.file("folder.csv/../data/hotelsim/x.csv"),
         "it is in the instructor's record"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WriteExportFile(posix, c.path, "x", record), c.why);
    }
    EXPECT_TRUE(fs::is_empty(record + "/bay/02-round"));
    // Beside the record, not in it: written.
    EXPECT_EQ(WriteExportFile(posix, scratch.file("data/x.csv"), "x", record), std::nullopt);
}

// The path is split at its last slash into name and folder. For a file in the root the folder is /
// itself, and the dot after it ends the sentence.
TEST(ExportFile, SaysWhereTheFileWentOrWhyNot)
{
    EXPECT_EQ(SavedLine("/home/t/results/seaside-round-2.csv"), "Saved seaside-round-2.csv in /home/t/results.");
    EXPECT_EQ(SavedLine("/seaside.csv"), "Saved seaside.csv in /.");
    EXPECT_EQ(NotSavedLine("/home/t/seaside.csv", "Permission denied"),
              "Could not save seaside.csv in /home/t: Permission denied.");
    // A name that ends in "/" is named without it.
    EXPECT_EQ(NotSavedLine("/home/t/seaside.csv//", "why"), "Could not save seaside.csv in /home/t: why.");
}

// Lays out one market on disk, with a numbered folder for each command. The figures differ in
// their columns and one round has none, so the export must merge unlike tables and still number
// the rounds rightly.
class MarketCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(market);
        WriteFileBytes(market + "/market.txt", "bay\n2026-12-16T07:10:05.000000000Z\nsequence 1\n");
        command("01-initialize", "initialize", "firm,assets total\r\n1,5500000\r\n2,5500000\r\n");
        command("02-round", "round",
                "firm,share percent,guests,profit/loss,assets total\r\n1,40,10,-5,5400000\r\n2,60,20,7,5600000\r\n");
        // A round a stopped program left, without its figures: it counts all
        // the same, as --round counts it.
        fs::create_directories(market + "/03-round");
        WriteFileBytes(market + "/03-round/command.txt", "command round\nmarket bay\nstatus running\n");
        // A figure the program does not know, which goes after the others.
        command("04-round", "round",
                "firm,share percent,guests,profit/loss,extra,assets total\r\n1,50,15,9,x,5409000\r\n"
                "2,50,15,9,y,5609000\r\n");
    }

    // Writes a completed command. SetUp writes the stopped round by hand, because its status is
    // running and it has no figures.csv.
    void command(const std::string& folder, const std::string& kind, const std::string& figures)
    {
        fs::create_directories(market + "/" + folder);
        WriteFileBytes(market + "/" + folder + "/command.txt",
                       "command " + kind + "\nmarket bay\ntime 2026-12-16T07:10:05Z\nstatus complete\n");
        WriteFileBytes(market + "/" + folder + "/figures.csv", figures);
    }

    // The order of the members matters: market and record are initialized from scratch and posix,
    // which must be built before them. The record is made before SetUp fills its folder, and the
    // test asks for its markets only afterwards.
    ScratchDirectory scratch;
    PosixFileSystem posix;
    std::string market = scratch.file("record/20261216-071005-bay");
    MarketRecord record{posix, scratch.file("record")};
};

TEST_F(MarketCsvTest, NumbersTheRowsByRoundThroughTheRoundShown)
{
    // The columns follow the export's own order, not that of the files: guests come before share
    // percent here but after it in figures.csv. The rank stands in no figures.csv and is worked
    // out for the export.
    const std::string header = "round,firm,rank,guests,share percent,profit/loss,assets total,extra\r\n";
    const std::string initialization = "0,1,,,,,5500000,\r\n0,2,,,,,5500000,\r\n";
    // Firm 2 has the larger share, guests and profit, so it ranks first.
    const std::string first = "1,1,2,10,40,-5,5400000,\r\n1,2,1,20,60,7,5600000,\r\n";
    // The folder 04-round is round 3, as the stopped one counts as round 2 but gives no rows. The
    // two firms tie and share rank 1, though their total assets differ.
    const std::string third = "3,1,1,15,50,9,5409000,x\r\n3,2,1,15,50,9,5609000,y\r\n";
    struct Case {
        // The last round to include; without a value, or with one beyond the last round, the rows
        // run to the end. A figure's column appears only if the included rounds have it, so extra
        // is gone for 2, while rank stays even for 0, where it is empty.
        std::optional<int> through;
        std::string csv;
    };
    const Case cases[] = {
        {std::nullopt, header + initialization + first + third},
        {3, header + initialization + first + third},
        {9, header + initialization + first + third},
        {2, "round,firm,rank,guests,share percent,profit/loss,assets total\r\n0,1,,,,,5500000\r\n"
            "0,2,,,,,5500000\r\n1,1,2,10,40,-5,5400000\r\n1,2,1,20,60,7,5600000\r\n"},
        {0, "round,firm,rank,assets total\r\n0,1,,5500000\r\n0,2,,5500000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.through ? *c.through : -1);
        EXPECT_EQ(MarketCsv(MarketResults(record, record.markets().back()), c.through), c.csv);
    }
}

} // namespace

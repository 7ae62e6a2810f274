// The results as a PDF, read back with pdftotext as a reader of the course
// page would see them: the league page with the market, the round and every
// firm's row, then a page per firm with its result file as the students read
// it; page numbers on every page. And the window's and the command line's
// ways to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStringList>

#include "app/results/results_pdf.h"
#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "record/amount_text.h"
#include "record/csv.h"
#include "record/market_results.h"
#include "tests/app/results_probe.h"
#include "tests/app/run_program.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// The text of each page, as pdftotext lays it out.
std::vector<std::string> PdfPages(const std::string& path)
{
    // The "-" given as output file makes pdftotext write to its standard output, so the text can
    // be collected here without a second file.
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QString::fromStdString(path), QStringLiteral("-")});
    // A reader that does not start or end in time is recorded as a failure and gives no pages, so
    // the page counts compared by the callers fail too.
    if (!reader.waitForStarted(10000) || !reader.waitForFinished(30000)) {
        ADD_FAILURE() << "pdftotext did not run (poppler-utils)";
        return {};
    }
    const std::string text = reader.readAllStandardOutput().toStdString();
    std::vector<std::string> pages;
    std::size_t start = 0;
    // pdftotext ends each page with a form feed, so a page is what lies before one: "a\fb\f" gives
    // "a" and "b". Text after the last form feed is left out, and text without one gives no page.
    for (std::size_t feed = text.find('\f'); feed != std::string::npos; feed = text.find('\f', start)) {
        pages.push_back(text.substr(start, feed - start));
        start = feed + 1;
    }
    return pages;
}

// Every line of the text with its runs of blanks made one blank.
std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (char c : text) {
        // Only blanks are joined; line breaks stay, so a search can still tell whether two values
        // stand on the same line. "1   bay" becomes "1 bay".
        if (c == ' ' && !squeezed.empty() && squeezed.back() == ' ')
            continue;
        squeezed += c;
    }
    return squeezed;
}

class ResultsPdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are three commands of the record: commandFolder(1) is the initialization, so round
        // 2 is commandFolder(3).
        ASSERT_EQ(market.initialize("bay", 3), "");
        ASSERT_EQ(market.playRound(), "");
        ASSERT_EQ(market.playRound(), "");
    }

    RecordedMarket market;
};

TEST_F(ResultsPdfTest, TheLeaguePageThenAPagePerFirmToHandOut)
{
    const std::string pdf = market.scratch.file("bay.pdf");
    const MarketRecord record = market.record();
    const MarketResults results(record, record.markets().back());
    ASSERT_EQ(WriteResultsPdf(market.posix, record, results, *results.commandIn(market.commandFolder(3)), pdf),
              std::nullopt);
    ASSERT_TRUE(ReadFileBytes(pdf).starts_with("%PDF-"));

    const std::vector<std::string> pages = PdfPages(pdf);
    // One league page and three firm pages. The count is asserted, not just expected, because
    // pages[0] to pages[3] are read below.
    ASSERT_EQ(pages.size(), 4u);
    const std::string league = Squeezed(pages[0]);
    EXPECT_NE(league.find("Market bay, round 2, "), std::string::npos) << league;
    EXPECT_NE(league.find("League table"), std::string::npos);
    EXPECT_NE(league.find("rank firm guests share %"), std::string::npos) << league;
    EXPECT_NE(league.find("Profit/loss by firm, round 2"), std::string::npos);
    EXPECT_NE(league.find("Profit/loss over the rounds"), std::string::npos);
    EXPECT_NE(league.find("Page 1 of 4"), std::string::npos);
    // Every firm's row: its number, then its profit/loss grouped as in the
    // window, on one line.
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(ReadFileBytes(market.commandFolder(3) + "/figures.csv"));
    ASSERT_TRUE(csv);
    const CsvRow& header = csv->front();
    // The distance from the start of the header row is the column's index, which holds for every
    // firm's row too.
    const auto profitColumn = std::find(header.begin(), header.end(), "profit/loss") - header.begin();
    for (std::size_t r = 1; r < csv->size(); ++r) {
        const CsvRow& row = (*csv)[r];
        const std::string profit = AmountText(std::stoll(row[static_cast<std::size_t>(profitColumn)]), true);
        SCOPED_TRACE("firm " + row[0]);
        bool found = false;
        std::size_t start = 0;
        while (start < league.size() && !found) {
            const std::size_t end = league.find('\n', start);
            // On a last line without a line break, end is npos and the substring runs to the end
            // of the text; start is then set to the size, which ends the loop.
            const std::string line = league.substr(start, end - start);
            // The blanks on both sides keep a firm's number from matching digits inside an amount.
            // They can be relied on because Squeezed leaves exactly one blank between columns.
            found = line.find(" " + row[0] + " ") != std::string::npos && line.find(profit) != std::string::npos;
            start = end == std::string::npos ? league.size() : end + 1;
        }
        EXPECT_TRUE(found) << profit << " not in\n" << league;
    }

    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE(firm);
        // The league page is at index 0, so firm 2 is at index 2 and its page reads "Page 3 of 4".
        const std::string page = Squeezed(pages[static_cast<std::size_t>(firm)]);
        EXPECT_NE(page.find("Firm " + std::to_string(firm)), std::string::npos);
        EXPECT_NE(page.find("Firm " + std::to_string(firm) + ": Profit/loss over the rounds"), std::string::npos);
        EXPECT_NE(page.find("Page " + std::to_string(firm + 1) + " of 4"), std::string::npos);
        // Lines of the result file as the students read them.
        const std::string file = ReadFileBytes(market.disk + "/resultfile" + std::to_string(firm));
        // The blank after "total revenue" and "profit after taxes" is part of the search, so a
        // longer word beginning alike is not taken for the caption.
        for (const char* caption : {"INCOME STATEMENT", "total revenue ", "profit after taxes ", "BALANCE"}) {
            const std::size_t at = file.find(caption);
            ASSERT_NE(at, std::string::npos);
            // A line of the result file ends at its carriage return. It is squeezed like the page,
            // because pdftotext may set the columns apart by another number of blanks than the
            // file does.
            const std::string line = Squeezed(file.substr(at, file.find('\r', at) - at));
            EXPECT_NE(page.find(line), std::string::npos) << line << " not in\n" << page;
        }
    }
}

TEST_F(ResultsPdfTest, TheWindowAndTheCommandLineWriteIt)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ResultsWindow window(market.record(), market.state, op);
    EXPECT_EQ(PartsOf(window).pdfButton->text(), QStringLiteral("Save as PDF..."));
    EXPECT_EQ(PartsOf(window).printButton->text(), QStringLiteral("Print..."));
    const std::string pdf = market.scratch.file("window.pdf");
    EXPECT_EQ(window.savePdf(QString::fromStdString(pdf)), std::nullopt);
    // The window shows the last round when it opens, so its PDF has the same four pages.
    EXPECT_EQ(PdfPages(pdf).size(), 4u);
    const std::string missing = market.scratch.file("no/such/window.pdf");
    // The folder is not created for the user: the save fails, and the message names the file and
    // its folder separately, followed by the system's reason.
    EXPECT_EQ(window.savePdf(QString::fromStdString(missing)),
              "Could not save window.pdf in " + market.scratch.file("no/such") + ": No such file or directory.");

    // The program writes it without a window, from the record it keeps.
    const std::string folder = market.scratch.makeDirectory("class");
    // Both console runs and the two --results runs below are given the same folder, so the later
    // ones find the market that the earlier ones recorded.
    const ProgramOutcome initialized =
        RunProgram({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(market.disk)},
                   "1\n\nwest\n2\n\n\n\n\n\n3\n\n", folder);
    ASSERT_EQ(initialized.err, "");
    const ProgramOutcome played =
        RunProgram({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(market.disk)},
                   "2\n\n\n\n\n\n\n3\n\n", folder);
    ASSERT_EQ(played.err, "");
    const ProgramOutcome written = RunProgram(
        {QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("west.pdf")}, std::string(), folder);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Saved west.pdf in " + folder + ".\n");
    // Two firms play in this market: the league page and two firm pages.
    EXPECT_EQ(PdfPages(folder + "/west.pdf").size(), 3u);
    const ProgramOutcome refused =
        RunProgram({QStringLiteral("--results"), QStringLiteral("--pdf"), QStringLiteral("no/such/west.pdf")},
                   std::string(), folder);
    EXPECT_EQ(refused.status, 1);
    // Only the end of the error text is compared, so the program may put something before the
    // message.
    EXPECT_TRUE(
        refused.err.ends_with("Could not save west.pdf in " + folder + "/no/such: No such file or directory.\n"))
        << refused.err;
}

} // namespace

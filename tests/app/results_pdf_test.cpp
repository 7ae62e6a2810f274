// The results as a PDF, read back with pdftotext as a reader of the course
// page would see them: the league page with the market, the round and every
// firm's row, then a page per firm to hand out with the figures of its
// result file set with thousands separators, in type of 9 points or more,
// and what a damaged file still shows; page numbers on every page. The
// window's print is the same pages, of any range, the charts stop at the
// round shown, and the command line charts the figure it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include <QComboBox>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStringList>

#include "app/charts/figure_chart.h"
#include "app/charts/firm_palette.h"
#include "app/results/results_document.h"
#include "app/results/results_pdf.h"
#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "record/markets/amount_text.h"
#include "record/markets/market_results.h"
#include "record/markets/result_statement.h"
#include "record/store/csv.h"
#include "tests/app/pdf_text.h"
#include "tests/app/results_probe.h"
#include "tests/app/run_program.h"
#include "tests/support/opening_balance.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// A word as pdftotext -bbox-layout places it on its page, in points from
// the page's top left.
struct PdfWord {
    std::string text;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

std::vector<std::vector<PdfWord>> PdfWords(const std::string& path)
{
    const std::string xml = PdfToText(QStringLiteral("-bbox-layout"), path);
    const std::regex tag(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    std::vector<std::vector<PdfWord>> pages;
    for (auto match = std::sregex_iterator(xml.begin(), xml.end(), tag); match != std::sregex_iterator(); ++match) {
        if (!(*match)[1].matched) {
            pages.emplace_back();
            continue;
        }
        if (!pages.empty())
            pages.back().push_back(PdfWord{(*match)[5], std::stod((*match)[1]), std::stod((*match)[2]),
                                           std::stod((*match)[3]), std::stod((*match)[4])});
    }
    return pages;
}

// U+2026, where a text is cut to its room.
const std::string Ellipsis = "\xe2\x80\xa6";

// DejaVu Sans reaches 1.164 of its size from its highest ascent to its
// lowest descent, the height pdftotext gives each word: 9 points of it
// make a word at least this high.
constexpr double NinePointWord = 9 * 1.164;

// No word of the page is set smaller than 9 points, and none runs into the
// footer ("Page 3 of 11"), the page's last line. A word turned upright (the
// chart's value axis title) is as long as it is high, so it passes.
void ExpectReadableType(const std::vector<PdfWord>& words)
{
    ASSERT_FALSE(words.empty());
    double footer = 0;
    for (const PdfWord& word : words)
        footer = std::max(footer, word.top);
    for (const PdfWord& word : words) {
        EXPECT_GE(word.bottom - word.top, NinePointWord) << word.text;
        if (word.top < footer) {
            EXPECT_LE(word.bottom, footer + 0.5) << word.text << " runs into the footer";
        }
    }
}

// "cash and bank" as the page sets it: "Cash and bank".
std::string Capitalized(std::string caption)
{
    if (!caption.empty() && caption[0] >= 'a' && caption[0] <= 'z')
        caption[0] = static_cast<char>(caption[0] - 'a' + 'A');
    return caption;
}

// Every amount of the file's statement and balance under its caption, and
// every study's figures in firm order, grouped by thousands; the firm's
// indirect cost as whole percents. Nothing in the page's text shows the
// file's own form: no rule of asterisks, no exponent.
void ExpectHandoutFigures(const std::string& page, const std::string& file, int firm)
{
    const ResultStatement statement = ReadResultStatement(file);
    std::vector<std::string> lines;
    for (const StatementLine& line : statement.income) {
        if (line.kind == StatementLine::Kind::Amount)
            lines.push_back(Capitalized(line.caption) + " " + AmountText(line.amount, true));
    }
    for (const std::vector<NamedFigure>* side : {&statement.assets, &statement.liabilities}) {
        for (const NamedFigure& entry : *side)
            lines.push_back(Capitalized(entry.name) + " " + AmountText(entry.value, true));
    }
    EXPECT_EQ(lines.size(), statement.hasIncome ? 32u : 8u);
    for (const Study& study : statement.studies) {
        if (study.demand) {
            lines.push_back("Industry demand: " + AmountText(std::llround(*study.demand), true));
            continue;
        }
        std::string figures;
        for (const StudyRow& row : study.rows) {
            const double value =
                study.number == IndirectCostStudy ? IndirectCostPercent(row.value, row.firm, firm) : row.value;
            figures += " " + AmountText(std::llround(value), true);
        }
        lines.push_back(figures + "\n");
    }
    for (const std::string& line : lines)
        EXPECT_NE(page.find(line), std::string::npos) << line << " not in\n" << page;
    EXPECT_EQ(page.find("*****"), std::string::npos);
    EXPECT_EQ(page.find("E+0"), std::string::npos);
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
    ASSERT_EQ(WriteResultsPdf(market.posix, record, results, *results.commandIn(market.commandFolder(3)),
                              ChartFigure::ProfitLoss, pdf),
              std::nullopt);
    ASSERT_TRUE(ReadFileBytes(pdf).starts_with("%PDF-"));

    const std::vector<std::string> pages = PdfPages(pdf);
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
    const auto profitColumn = std::find(header.begin(), header.end(), "profit/loss") - header.begin();
    for (std::size_t r = 1; r < csv->size(); ++r) {
        const CsvRow& row = (*csv)[r];
        const std::string profit = AmountText(std::stoll(row[static_cast<std::size_t>(profitColumn)]), true);
        SCOPED_TRACE("firm " + row[0]);
        bool found = false;
        std::size_t start = 0;
        while (start < league.size() && !found) {
            const std::size_t end = league.find('\n', start);
            const std::string line = league.substr(start, end - start);
            found = line.find(" " + row[0] + " ") != std::string::npos && line.find(profit) != std::string::npos;
            start = end == std::string::npos ? league.size() : end + 1;
        }
        EXPECT_TRUE(found) << profit << " not in\n" << league;
    }

    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE(firm);
        const std::string page = Squeezed(pages[static_cast<std::size_t>(firm)]);
        EXPECT_NE(page.find("Firm " + std::to_string(firm)), std::string::npos);
        EXPECT_NE(page.find("Firm " + std::to_string(firm) + ": Profit/loss over the rounds"), std::string::npos);
        EXPECT_NE(page.find("Page " + std::to_string(firm + 1) + " of 4"), std::string::npos);
        // Its rank, and its result file set as a statement.
        EXPECT_TRUE(std::regex_search(page, std::regex("Firm " + std::to_string(firm) + ": rank [1-3] of 3"))) << page;
        ExpectHandoutFigures(page, ReadFileBytes(market.disk + "/resultfile" + std::to_string(firm)), firm);
    }
}

// The firm's line runs through its own figures, and the market average's
// through the mean of every firm's in each round.
TEST_F(ResultsPdfTest, TheFirmsLineRunsAgainstTheMarketsAverage)
{
    const MarketRecord record = market.record();
    const MarketResults results(record, record.markets().back());
    const ResultsDocument document =
        ReadResultsDocument(record, results, *results.commandIn(market.commandFolder(3)), ChartFigure::ProfitLoss);
    ASSERT_EQ(document.firms.size(), 3u);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const std::optional<std::vector<CsvRow>> csv =
            ParseCsv(ReadFileBytes(market.commandFolder(round + 1) + "/figures.csv"));
        ASSERT_TRUE(csv);
        const auto profitColumn = static_cast<std::size_t>(
            std::find(csv->front().begin(), csv->front().end(), "profit/loss") - csv->front().begin());
        double sum = 0;
        for (std::size_t r = 1; r < csv->size(); ++r)
            sum += std::stod((*csv)[r][profitColumn]);
        for (const ResultsDocument::FirmPage& page : document.firms) {
            SCOPED_TRACE(page.firm);
            const ChartData& line = page.line;
            ASSERT_EQ(line.series.size(), 2u);
            EXPECT_EQ(line.series[0].firm, page.firm);
            EXPECT_EQ(line.series[1].firm, MarketAverageSeries);
            EXPECT_EQ(line.series[1].name, QStringLiteral("Market average"));
            const std::optional<ChartPoint>& own = line.series[0].points.value(round - 1);
            const std::optional<ChartPoint>& average = line.series[1].points.value(round - 1);
            ASSERT_TRUE(own && average);
            EXPECT_EQ(own->value, std::stod((*csv)[static_cast<std::size_t>(page.firm)][profitColumn]));
            EXPECT_DOUBLE_EQ(average->value, sum / 3);
            EXPECT_EQ(average->tip, QStringLiteral("Market average, round %1: ").arg(round) +
                                        QString::fromStdString(AmountText(std::llround(sum / 3), true)));
        }
    }
}

// A class of ten: a page per firm, each its figures whole and readable.
TEST(ResultsPdfTenFirmsTest, APagePerFirmInTypeOfNinePointsOrMore)
{
    RecordedMarket market;
    ASSERT_EQ(market.initialize("bay", 10), "");
    ASSERT_EQ(market.playRound(), "");
    ASSERT_EQ(market.playRound(), "");
    const std::string pdf = market.scratch.file("bay.pdf");
    const MarketRecord record = market.record();
    const MarketResults results(record, record.markets().back());
    ASSERT_EQ(WriteResultsPdf(market.posix, record, results, *results.commandIn(market.commandFolder(3)),
                              ChartFigure::ProfitLoss, pdf),
              std::nullopt);
    const std::vector<std::string> pages = PdfPages(pdf);
    const std::vector<std::vector<PdfWord>> words = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 11u);
    ASSERT_EQ(words.size(), 11u);
    for (int firm = 1; firm <= 10; ++firm) {
        SCOPED_TRACE(firm);
        const std::size_t index = static_cast<std::size_t>(firm);
        const std::string page = Squeezed(pages[index]);
        EXPECT_NE(page.find("Page " + std::to_string(firm + 1) + " of 11"), std::string::npos);
        ExpectHandoutFigures(page, ReadFileBytes(market.disk + "/resultfile" + std::to_string(firm)), firm);
        EXPECT_NE(page.find("Market average"), std::string::npos);
        ExpectReadableType(words[index]);
    }
}

// Pages of files the record could not give whole: each still shows what it
// can, in the same type, and never more than its page holds.
TEST(ResultsPdfFilesTest, AFirmPageShowsWhatItsFileHolds)
{
    std::string longFile;
    for (int line = 1; line <= 3000; ++line)
        longFile += "line " + std::to_string(line) + " of no result file\r\n";
    std::string shortLines;
    for (int line = 1; line <= 5000; ++line)
        shortLines += "x\r\n";
    // Hebrew first: the line reads right to left, and is wider than the page.
    std::string rightToLeft;
    for (int word = 1; word <= 10; ++word)
        rightToLeft += "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 1234567890 ";
    const struct {
        const char* name;
        std::optional<std::string> file;
        std::vector<std::string> shown;
        std::vector<std::string> absent;
    } cases[] = {
        {"no copy in the record", std::nullopt, {"The record holds no copy of resultfile1."}, {"Balance sheet"}},
        {"the initialization's",
         OpeningBalanceSection,
         {"Firm 1 of 1", "opening balance", "Balance sheet", "Assets", "Buildings 5,000,000", "Liabilities",
          "Reserve 0", "Total 5,500,000"},
         {"Income statement", "rank", "Market research"}},
        {"no result file at all",
         std::string("PK\x03\x04 zipped\r\nsecond line\r\n"),
         {"not laid out as a result file", "PK\\x03\\x04 zipped", "second line"},
         {"Balance sheet"}},
        {"a file cut short, with a line out of place",
         OpeningBalanceSection.substr(0, OpeningBalanceSection.find("shares")) + "buildings: many\r\nshares 5",
         {"ends in the middle of a line", "1 line of the result file is not of its form", "Buildings 5,000,000",
          "Total 5,500,000"},
         {"Liabilities", "buildings: many"}},
        {"far more lines than a page holds", longFile, {"line 1 of no result file", "more lines"}, {"line 3000 "}},
        // As many columns as a page takes of them, the last line counting
        // the rest.
        {"thousands of short lines", shortLines, {" more lines"}, {}},
        {"a right-to-left line cut to the page", rightToLeft + "\r\n", {Ellipsis}, {}},
    };
    ScratchDirectory scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsDocument document;
        document.heading = QStringLiteral("Market bay, round 1");
        ResultsDocument::FirmPage page;
        page.firm = 1;
        page.row.firm = 1;
        page.firmCount = 1;
        page.resultFile = c.file;
        if (c.file)
            page.statement = ReadResultStatement(*c.file);
        document.firms.push_back(page);
        const std::string pdf = scratch.file("page.pdf");
        WriteFileBytes(pdf, ResultsPdf(document, QStringLiteral("bay")).toStdString());
        const std::vector<std::string> pages = PdfPages(pdf);
        const std::vector<std::vector<PdfWord>> words = PdfWords(pdf);
        ASSERT_EQ(pages.size(), 2u);
        ASSERT_EQ(words.size(), 2u);
        const std::string text = Squeezed(pages[1]);
        for (const std::string& shown : c.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in\n" << text;
        for (const std::string& absent : c.absent)
            EXPECT_EQ(text.find(absent), std::string::npos) << absent << " in\n" << text;
        ExpectReadableType(words[1]);
        // A line cut short ends in "..." at its right, after the words of a
        // right-to-left line too, not among them.
        for (const PdfWord& cut : words[1]) {
            if (cut.text.find(Ellipsis) == std::string::npos)
                continue;
            double lineRight = 0;
            for (const PdfWord& word : words[1]) {
                if (&word != &cut && std::abs(word.top - cut.top) < 0.5)
                    lineRight = std::max(lineRight, word.right);
            }
            EXPECT_LT(lineRight, cut.right) << "a word of the line stands after its cut";
        }
        if (c.file == shortLines) {
            const std::size_t shown = static_cast<std::size_t>(
                std::count_if(words[1].begin(), words[1].end(), [](const PdfWord& word) { return word.text == "x"; }));
            std::smatch more;
            ASSERT_TRUE(std::regex_search(text, more, std::regex("([0-9]+) more lines")));
            EXPECT_EQ(shown + std::stoul(more[1]), 5000u);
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

// The labels along the round axis of the chart of that title on a page read
// in the order it was drawn: the lines after its "Round" that are numbers.
std::vector<std::string> RoundLabels(const std::string& page, const std::string& title)
{
    std::vector<std::string> labels;
    const std::size_t chart = page.find(title + "\n");
    const std::size_t axis = page.find("\nRound\n", chart);
    if (chart == std::string::npos || axis == std::string::npos)
        return labels;
    std::size_t start = axis + 7;
    for (std::size_t end = page.find('\n', start); end != std::string::npos; end = page.find('\n', start)) {
        const std::string line = page.substr(start, end - start);
        if (line.empty() || line.find_first_not_of("0123456789 ") != std::string::npos)
            break;
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t blank = std::min(line.find(' ', at), line.size());
            if (blank > at)
                labels.push_back(line.substr(at, blank - at));
            at = blank + 1;
        }
        start = end + 1;
    }
    return labels;
}

// A printer that prints to a PDF file on the pages the print dialog opens
// with, as "Print to file" does.
void PrintToFile(QPrinter& printer, const std::string& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setPageLayout(ResultsPageLayout());
}

TEST_F(ResultsPdfTest, PrintingGivesThePagesSavingGives)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ResultsWindow window(market.record(), market.state, op);
    // The figure chosen in the window is in both, not profit/loss.
    PartsOf(window).figureBox->setCurrentText(QStringLiteral("Guests"));
    const std::string saved = market.scratch.file("saved.pdf");
    ASSERT_EQ(window.savePdf(QString::fromStdString(saved)), std::nullopt);
    QPrinter printer(QPrinter::HighResolution);
    PrintToFile(printer, market.scratch.file("printed.pdf"));
    ASSERT_EQ(window.printTo(printer), std::nullopt);

    const std::vector<std::string> pages = PdfPages(saved);
    const std::vector<std::string> printed = PdfPages(market.scratch.file("printed.pdf"));
    ASSERT_EQ(pages.size(), 4u);
    ASSERT_EQ(printed.size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(Squeezed(printed[i]), Squeezed(pages[i])) << "page " << i + 1;
    EXPECT_NE(pages[0].find("Guests by firm, round 2"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Guests over the rounds"), std::string::npos);
    EXPECT_EQ(pages[0].find("Profit/loss by firm"), std::string::npos);
}

TEST_F(ResultsPdfTest, APrintedRangeIsThosePagesNumberedAsInTheWhole)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ResultsWindow window(market.record(), market.state, op);
    const std::string whole = market.scratch.file("whole.pdf");
    ASSERT_EQ(window.savePdf(QString::fromStdString(whole)), std::nullopt);
    const std::vector<std::string> pages = PdfPages(whole);
    ASSERT_EQ(pages.size(), 4u);

    struct Case {
        const char* what;
        int from; // 0: every page, as the dialog's "All"
        int to;
        int copies;
        bool collate;
        bool reverse;
        std::vector<int> printed;
    };
    const Case cases[] = {
        {"every page", 0, 0, 1, true, false, {1, 2, 3, 4}},
        {"pages 2 to 3", 2, 3, 1, true, false, {2, 3}},
        {"the league page alone", 1, 1, 1, true, false, {1}},
        {"a range that runs past the last page", 3, 9, 1, true, false, {3, 4}},
        // A file makes no copies itself: the pages come again.
        {"two copies, collated", 1, 2, 2, true, false, {1, 2, 1, 2}},
        {"two copies, not collated", 3, 4, 2, false, false, {3, 3, 4, 4}},
        {"the last page first", 2, 4, 1, true, true, {4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = market.scratch.file(std::string(c.what) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        PrintToFile(printer, path);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        printer.setPageOrder(c.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        ASSERT_EQ(window.printTo(printer), std::nullopt);
        const std::vector<std::string> got = PdfPages(path);
        ASSERT_EQ(got.size(), c.printed.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const int number = c.printed[i];
            EXPECT_EQ(Squeezed(got[i]), Squeezed(pages[static_cast<std::size_t>(number - 1)])) << "sheet " << i + 1;
            EXPECT_NE(got[i].find("Page " + std::to_string(number) + " of 4"), std::string::npos) << got[i];
        }
    }

    // A range with none of the document's pages prints nothing, and says so.
    QPrinter printer(QPrinter::HighResolution);
    PrintToFile(printer, market.scratch.file("none.pdf"));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(5, 6);
    EXPECT_EQ(window.printTo(printer), "No page of the results is in the range chosen: they have pages 1 to 4.");
    EXPECT_FALSE(PathExists(market.scratch.file("none.pdf")));
}

TEST_F(ResultsPdfTest, TheChartsStopAtTheRoundShownWhichIsMarked)
{
    ASSERT_EQ(market.playRound(), "");
    QtOperator op(QStringLiteral("hotelsim"));
    ResultsWindow window(market.record(), market.state, op);
    struct Case {
        int row;
        QStringList rounds;
    };
    const Case cases[] = {
        {1, {QStringLiteral("1")}},
        {2, {QStringLiteral("1"), QStringLiteral("2")}},
        {3, {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        PartsOf(window).commandList->setCurrentRow(c.row);
        const ChartData& lines = PartsOf(window).lineChart->data();
        EXPECT_EQ(lines.categories, c.rounds);
        EXPECT_EQ(lines.markedCategory, c.rounds.size() - 1);
        for (const ChartSeries& series : lines.series)
            EXPECT_EQ(series.points.size(), c.rounds.size());
        EXPECT_TRUE(PartsOf(window).lineChart->accessibleDescription().startsWith(
            QStringLiteral("Profit/loss over the rounds. Marked: round %1, the round shown. Firm 1, round 1: ")
                .arg(c.row)))
            << PartsOf(window).lineChart->accessibleDescription().toStdString();

        // The saved and the printed pages: the league page's lines, and each
        // firm's.
        const std::string pdf = market.scratch.file("round-" + std::to_string(c.row) + ".pdf");
        ASSERT_EQ(window.savePdf(QString::fromStdString(pdf)), std::nullopt);
        const std::vector<std::string> pages = PdfPages(pdf, PdfTextOrder::Drawn);
        ASSERT_EQ(pages.size(), 4u);
        std::vector<std::string> expected;
        for (const QString& round : c.rounds)
            expected.push_back(round.toStdString());
        EXPECT_EQ(RoundLabels(pages[0], "Profit/loss over the rounds"), expected) << pages[0];
        EXPECT_EQ(RoundLabels(pages[1], "Firm 1: Profit/loss over the rounds"), expected) << pages[1];
    }

    // The initialization comes before any round, and nobody reading the
    // pages can choose one.
    PartsOf(window).commandList->setCurrentRow(0);
    const ChartData& lines = PartsOf(window).lineChart->data();
    EXPECT_TRUE(lines.categories.isEmpty());
    EXPECT_EQ(lines.markedCategory, std::nullopt);
    EXPECT_EQ(lines.emptyText, QStringLiteral("No round yet at the initialization: the lines begin with round 1."));
    const std::string pdf = market.scratch.file("initialization.pdf");
    ASSERT_EQ(window.savePdf(QString::fromStdString(pdf)), std::nullopt);
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 4u);
    std::string league = Squeezed(pages[0]);
    std::replace(league.begin(), league.end(), '\n', ' ');
    EXPECT_NE(league.find("No profit/loss before round 1."), std::string::npos) << league;
    EXPECT_NE(league.find("No round yet at the initialization: the lines begin with round 1."), std::string::npos)
        << league;
    EXPECT_EQ(league.find("choose a round"), std::string::npos) << league;
}

TEST_F(ResultsPdfTest, TheCommandLineChartsTheFigureNamed)
{
    // The program reads the record from its data folder.
    const std::string folder = market.scratch.makeDirectory("class");
    PlaceRecord(market.root, folder);
    struct Case {
        QStringList chart;
        std::string figure;
    };
    const Case cases[] = {
        {{}, "Profit/loss"},
        {{QStringLiteral("--chart"), QStringLiteral("profit")}, "Profit/loss"},
        {{QStringLiteral("--chart"), QStringLiteral("revenue")}, "Total revenue"},
        {{QStringLiteral("--chart"), QStringLiteral("guests")}, "Guests"},
        {{QStringLiteral("--chart=share")}, "Share"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figure);
        const ProgramOutcome written =
            RunProgram(QStringList{QStringLiteral("--results"), QStringLiteral("--market"), QStringLiteral("bay"),
                                   QStringLiteral("--pdf"), QStringLiteral("bay.pdf")} +
                           c.chart,
                       std::string(), folder);
        EXPECT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(written.err, "");
        const std::vector<std::string> pages = PdfPages(folder + "/bay.pdf");
        ASSERT_EQ(pages.size(), 4u);
        EXPECT_NE(pages[0].find(c.figure + " by firm, round 2"), std::string::npos) << pages[0];
        EXPECT_NE(pages[0].find(c.figure + " over the rounds"), std::string::npos) << pages[0];
    }
}

} // namespace

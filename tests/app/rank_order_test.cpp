// A firm without a profit/loss in the round is ranked last everywhere: in the
// window's table however it is sorted, in the text form and without a rank in
// the CSV.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QListWidget>
#include <QSettings>
#include <QStringList>

#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "record/store/csv.h"
#include "tests/app/league_table_checks.h"
#include "tests/app/results_probe.h"
#include "tests/app/run_program.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// Each test here starts from a recorded market "bay" of three firms: an initialization and two
// rounds. SetUp then edits the last round's figures.csv, blanking the profit/loss of the firm that
// had the highest one, and remembers that firm's number. The test reads the edited record twice,
// in this process through the results window and then through the program itself, and looks for
// that firm at the end each time.
class RankOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sends native user settings to the scratch folder. This must come before the window is
        // built, or it could pick up the settings of whoever runs the test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(market.scratch.makeDirectory("config")));
        ASSERT_EQ(market.initialize("bay", 3), "");
        ASSERT_EQ(market.playRound(), "");
        ASSERT_EQ(market.playRound(), "");
        // The best firm of the last round loses its profit/loss, as a
        // figures.csv edited by hand can.
        const std::string figures = market.commandFolder(3) + "/figures.csv";
        std::optional<std::vector<CsvRow>> rows = ParseCsv(ReadFileBytes(figures));
        ASSERT_TRUE(rows);
        const CsvRow& header = rows->front();
        // A missing column makes std::find return end(), so profit equals header.size() and the
        // check below stops SetUp before a row is indexed out of range.
        const std::size_t profit = std::find(header.begin(), header.end(), "profit/loss") - header.begin();
        ASSERT_LT(profit, header.size());
        // Row 0 is the header, so the search starts at row 1. The strict comparison keeps the
        // earlier firm when two profits are equal.
        std::size_t best = 1;
        for (std::size_t r = 1; r < rows->size(); ++r) {
            if (std::stoll((*rows)[r][profit]) > std::stoll((*rows)[best][profit]))
                best = r;
        }
        // Column 0 is the firm number as text, the same form the table cells and CSV cells are
        // compared in.
        withoutProfit = (*rows)[best][0];
        (*rows)[best][profit].clear();
        std::string text;
        for (const CsvRow& row : *rows)
            text += CsvLine(row);
        WriteFileBytes(figures, text);
    }

    RecordedMarket market;
    std::string withoutProfit;
};

TEST_F(RankOrderTest, AFirmWithoutAProfitIsLastInTheWindowTheTextFormAndTheCsv)
{
    // Declared before the window that is given it, so it is destroyed after the window.
    QtOperator op(QStringLiteral("hotelsim"));
    ResultsWindow window(market.record(), market.state, op);
    window.show();
    LeagueTableView& table = *PartsOf(window).table;
    struct Case {
        const char* what;
        QStringList clicks;
        Qt::SortOrder order;
    };
    // The setup in the loop leaves the table ascending by rank. One click on rank turns that to
    // descending; a first click on profit/loss sorts descending and the second ascending.
    const Case cases[] = {
        {"ranked", {}, Qt::AscendingOrder},
        {"the rank counting down", {QStringLiteral("rank")}, Qt::DescendingOrder},
        {"profit/loss, highest first", {QStringLiteral("profit/loss")}, Qt::DescendingOrder},
        {"profit/loss, lowest first",
         {QStringLiteral("profit/loss"), QStringLiteral("profit/loss")},
         Qt::AscendingOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts ranked, from another round.
        PartsOf(window).commandList->setCurrentRow(1);
        // Going through another column makes rank a newly chosen one, which sorts ascending. After
        // the "ranked" case a lone click on rank would have turned it to descending instead.
        ClickTitle(table, QStringLiteral("firm"));
        ClickTitle(table, QStringLiteral("rank"));
        PartsOf(window).commandList->setCurrentRow(2);
        ASSERT_EQ(table.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        for (const QString& title : c.clicks)
            ClickTitle(table, title);
        EXPECT_EQ(table.horizontalHeader()->sortIndicatorOrder(), c.order);
        const std::vector<std::string> firms = ColumnCells(table, QStringLiteral("firm"));
        ASSERT_EQ(firms.size(), 3u);
        EXPECT_EQ(firms.back(), withoutProfit);
        // A missing figure must show as an empty cell, not as a zero.
        EXPECT_EQ(ColumnCells(table, QStringLiteral("rank")).back(), std::string());
        EXPECT_EQ(ColumnCells(table, QStringLiteral("profit/loss")).back(), std::string());
    }

    // The program reads the same record from its data folder.
    const std::string folder = market.scratch.makeDirectory("class");
    PlaceRecord(market.root, folder);
    const QStringList bay{QStringLiteral("--results"), QStringLiteral("--market"), QStringLiteral("bay")};
    const ProgramOutcome text = RunProgram(bay + QStringList{QStringLiteral("--console")}, std::string(), folder);
    ASSERT_EQ(text.status, 0) << text.err;
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = text.out.find('\n'); end != std::string::npos;
         start = end + 1, end = text.out.find('\n', start))
        lines.push_back(text.out.substr(start, end - start));
    // The heading, the titles and a line per firm; the last without a rank.
    ASSERT_EQ(lines.size(), 5u) << text.out;
    // The rank takes four places and two blanks follow, so an empty rank gives six blanks. The
    // firm is right-aligned in four: firm "2" gives six blanks, three more, then "2 ".
    EXPECT_TRUE(lines.back().starts_with("      " + std::string(4 - withoutProfit.size(), ' ') + withoutProfit + " "))
        << text.out;
    for (std::size_t i = 2; i < 4; ++i)
        EXPECT_EQ(lines[i].substr(0, 4), "   " + std::to_string(i - 1)) << text.out;

    const ProgramOutcome csv =
        RunProgram(bay + QStringList{QStringLiteral("--csv"), QStringLiteral("-")}, std::string(), folder);
    ASSERT_EQ(csv.status, 0) << csv.err;
    const std::optional<std::vector<CsvRow>> rows = ParseCsv(csv.out);
    ASSERT_TRUE(rows);
    std::vector<std::string> ranks;
    // Cell 0 is the round, cell 1 the firm and cell 2 the rank. If the edited firm had a rank 3
    // its entry would read "none:3" and fail the comparison.
    for (const CsvRow& row : *rows) {
        if (row[0] == "2")
            ranks.push_back(row[1] == withoutProfit ? "none:" + row[2] : row[2]);
    }
    // Digits sort before letters, so the expected list holds whichever firm was edited.
    std::sort(ranks.begin(), ranks.end());
    EXPECT_EQ(ranks, (std::vector<std::string>{"1", "2", "none:"}));
}

} // namespace

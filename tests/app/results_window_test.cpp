#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "app/profit_chart.h"
#include "app/qt_operator.h"
#include "app/results_window.h"
#include "record/csv.h"
#include "record/market_record.h"
#include "tests/app/modal_script.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// The figures.csv of a command as a table of columns by name, one map per firm.
std::vector<std::map<std::string, std::string>> Figures(const std::string& folder)
{
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(ReadFileBytes(folder + "/figures.csv"));
    std::vector<std::map<std::string, std::string>> firms;
    for (std::size_t r = 1; csv && r < csv->size(); ++r) {
        std::map<std::string, std::string> firm;
        for (std::size_t c = 0; c < csv->front().size(); ++c)
            firm[csv->front()[c]] = (*csv)[r][c];
        firms.push_back(firm);
    }
    return firms;
}

class ResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(market.initialize("bay", 3), "");
        ASSERT_EQ(market.playRound(), "");
        ASSERT_EQ(market.playRound(), "");
    }

    std::string cell(int row, int column) const { return window->table->item(row, column)->text().toStdString(); }

    RecordedMarket market;
    QtOperator op{QStringLiteral("hotelsim")};
    std::unique_ptr<ResultsWindow> window;
};

TEST_F(ResultsWindowTest, ShowsTheLastRoundOfTheMarketAsATableAndCharts)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();

    ASSERT_EQ(window->marketBox->count(), 1);
    EXPECT_TRUE(window->marketBox->itemText(0).startsWith(QStringLiteral("bay  (")));
    ASSERT_EQ(window->commandList->count(), 3);
    EXPECT_EQ(window->commandList->item(0)->text(), QStringLiteral("Initialize"));
    EXPECT_EQ(window->commandList->item(1)->text(), QStringLiteral("Round 1"));
    EXPECT_EQ(window->commandList->item(2)->text(), QStringLiteral("Round 2"));
    EXPECT_EQ(window->commandList->currentRow(), 2);
    EXPECT_EQ(window->shownCommand(), market.commandFolder(3));

    const auto last = Figures(market.commandFolder(3));
    ASSERT_EQ(last.size(), 3u);
    ASSERT_EQ(window->table->rowCount(), 3);
    const char* const columns[] = {"firm",
                                   "guests",
                                   "share percent",
                                   "revenue on individual guests",
                                   "revenue on groups",
                                   "revenue a la carte",
                                   "total revenue",
                                   "profit/loss",
                                   "taxes"};
    QStringList labels;
    std::vector<double> profits;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const int firm = std::stoi(cell(row, 0));
        for (int column = 0; column < 9; ++column)
            EXPECT_EQ(cell(row, column), last[static_cast<std::size_t>(firm - 1)].at(columns[column])) << column;
    }
    for (const auto& firm : last) {
        labels << QString::fromStdString(firm.at("firm"));
        profits.push_back(std::stod(firm.at("profit/loss")));
    }

    // Sorting by profit/loss orders by the number, not the text.
    window->table->sortItems(7, Qt::DescendingOrder);
    for (int row = 1; row < 3; ++row)
        EXPECT_GE(std::stoll(cell(row - 1, 7)), std::stoll(cell(row, 7)));

    ASSERT_EQ(window->barChart->series().size(), 1);
    EXPECT_EQ(window->barChart->labels(), labels);
    EXPECT_EQ(
        std::vector<double>(window->barChart->series()[0].values.begin(), window->barChart->series()[0].values.end()),
        profits);

    // The line chart: one line per firm through both rounds.
    const auto first = Figures(market.commandFolder(2));
    EXPECT_EQ(window->lineChart->labels(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_EQ(window->lineChart->series().size(), 3);
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE(firm);
        const ProfitChart::Series& line = window->lineChart->series()[firm - 1];
        EXPECT_EQ(line.name, QStringLiteral("firm %1").arg(firm));
        ASSERT_EQ(line.values.size(), 2);
        EXPECT_EQ(line.values[0], std::stod(first[static_cast<std::size_t>(firm - 1)].at("profit/loss")));
        EXPECT_EQ(line.values[1], profits[static_cast<std::size_t>(firm - 1)]);
    }
    // Both charts draw without a fault.
    EXPECT_FALSE(window->grab().isNull());

    // The initialization has firms but no profit to chart.
    window->commandList->setCurrentRow(0);
    EXPECT_EQ(window->table->rowCount(), 3);
    ASSERT_EQ(window->barChart->series().size(), 1);
    for (bool present : window->barChart->series()[0].present)
        EXPECT_FALSE(present);
}

TEST_F(ResultsWindowTest, ExportsTheMarketForASpreadsheet)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    const std::string path = market.scratch.file("bay.csv");

    EXPECT_EQ(window->exportCsv(QString::fromStdString(path)), std::nullopt);

    const std::optional<std::vector<CsvRow>> csv = ParseCsv(ReadFileBytes(path));
    ASSERT_TRUE(csv);
    ASSERT_EQ(csv->size(), 10u);
    const CsvRow& header = csv->front();
    EXPECT_EQ(CsvRow(header.begin(), header.begin() + 4), (CsvRow{"command", "kind", "firm", "assets buildings"}));
    const auto profit = std::find(header.begin(), header.end(), "profit/loss") - header.begin();
    const auto last = Figures(market.commandFolder(3));
    for (int firm = 1; firm <= 3; ++firm) {
        const CsvRow& row = (*csv)[static_cast<std::size_t>(6 + firm)];
        EXPECT_EQ(CsvRow(row.begin(), row.begin() + 3), (CsvRow{"3", "round", std::to_string(firm)}));
        EXPECT_EQ(row[static_cast<std::size_t>(profit)], last[static_cast<std::size_t>(firm - 1)].at("profit/loss"));
    }
    // The initialization's rows have no profit.
    EXPECT_EQ((*csv)[1][static_cast<std::size_t>(profit)], "");

    EXPECT_EQ(window->exportCsv(QString::fromStdString(market.scratch.file("no/such/folder.csv"))),
              "Could not write " + market.scratch.file("no/such/folder.csv"));
}

TEST_F(ResultsWindowTest, WritesTheSelectedFirmsFilesAgain)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    std::filesystem::remove_all(market.disk);
    std::filesystem::create_directory(market.disk);
    window->commandList->setCurrentRow(1);
    int row = 0;
    while (window->table->item(row, 0)->text() != QStringLiteral("2"))
        ++row;
    window->table->setCurrentCell(row, 3);

    std::vector<std::string> seen;
    ModalScript script({NoteAndOk(seen)});
    Watchdog watchdog;
    window->reissueButton->click();

    EXPECT_EQ(seen, std::vector<std::string>{"notice [hotelsim] I am writing the files of students firm 2 again now"});
    EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile2"),
              market.record().fileBytes(market.commandFolder(2), 2, "resultfile2"));
    EXPECT_FALSE(PathExists(market.disk + "/resultfile1"));
}

TEST_F(ResultsWindowTest, AMarketNamedInMarkupShowsItsNameAsTyped)
{
    const std::string name = "<h1 style=\"color:red\">bay</h1>";
    ASSERT_EQ(market.initialize(name, 2), "");
    ASSERT_EQ(market.playRound(), "");
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    // The newest market comes first, though both may share their second.
    ASSERT_TRUE(window->marketBox->currentText().startsWith(QString::fromStdString(name + "  (")));

    EXPECT_EQ(window->heading->textFormat(), Qt::PlainText);
    EXPECT_TRUE(window->heading->text().startsWith(QString::fromStdString("Market " + name + ", round 1 of ")))
        << window->heading->text().toStdString();
}

TEST_F(ResultsWindowTest, AnEmptyRecordSaysSo)
{
    window = std::make_unique<ResultsWindow>(MarketRecord(market.posix, market.scratch.file("empty")), market.state, op);
    EXPECT_EQ(window->marketBox->count(), 0);
    EXPECT_EQ(window->heading->text(), QStringLiteral("The record holds no market yet."));
    EXPECT_FALSE(window->exportButton->isEnabled());
    EXPECT_FALSE(window->reissueButton->isEnabled());
}

TEST_F(ResultsWindowTest, ARecordThatCannotBeReadIsSaidInTheHeading)
{
    // The last round was stopped half-way; the one before lost its figures
    // to a FIFO.
    const std::string last = market.commandFolder(3);
    std::string description = ReadFileBytes(last + "/command.txt");
    description.replace(description.find("status complete"), 15, "status running");
    WriteFileBytes(last + "/command.txt", description);
    const std::string figures = market.commandFolder(2) + "/figures.csv";
    std::filesystem::remove(figures);
    ASSERT_EQ(::mkfifo(figures.c_str(), 0644), 0);

    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    ASSERT_EQ(window->commandList->count(), 3);
    EXPECT_EQ(window->commandList->item(2)->text(), QStringLiteral("Round 2 (interrupted)"));
    EXPECT_TRUE(window->heading->text().contains(QStringLiteral("(interrupted)")));

    window->commandList->setCurrentRow(1);
    EXPECT_EQ(window->heading->text().toStdString(), "Not a regular file: " + figures + ".");
    EXPECT_EQ(window->table->rowCount(), 0);

    // A market.txt that is no regular file: the window opens and says so.
    const std::string marketFile = market.marketFolder() + "/market.txt";
    ASSERT_TRUE(std::filesystem::remove(marketFile));
    std::filesystem::create_symlink("/dev/zero", marketFile);
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    EXPECT_EQ(window->marketBox->count(), 0);
    EXPECT_EQ(window->heading->text().toStdString(), "Not a regular file: " + marketFile + ".");
    EXPECT_FALSE(window->reissueButton->isEnabled());
}

TEST_F(ResultsWindowTest, AMarketWithoutANameIsNeverChosenOverOneWithAName)
{
    ASSERT_EQ(market.initialize("", 2), "");
    ASSERT_EQ(market.playRound(), "");
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);

    ASSERT_EQ(window->marketBox->count(), 2);
    EXPECT_TRUE(window->marketBox->itemText(0).startsWith(QStringLiteral("(no name)  (")));
    EXPECT_EQ(window->marketBox->currentIndex(), 1);
    EXPECT_TRUE(window->heading->text().startsWith(QStringLiteral("Market bay, round 2 of ")))
        << window->heading->text().toStdString();

    window->marketBox->setCurrentIndex(0);
    EXPECT_TRUE(window->heading->text().startsWith(QStringLiteral("Market (no name), round 1 of ")))
        << window->heading->text().toStdString();
}

} // namespace

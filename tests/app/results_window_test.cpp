/*
 * Plays a small market into a record, opens the results window on it, works the window's own
 * widgets and compares what they show with the files the record holds. The figures read back from
 * a command's figures.csv serve as the expected values for the table, charts, exports and
 * projector alike. A test that needs a damaged record or stored settings prepares them before it
 * builds the window. Buttons that open modal boxes are clicked while a ModalScript is alive, whose
 * steps answer the boxes in the order they open. commandFolder counts from 1 and the rows of the
 * command list from 0, so row 2 is commandFolder(3).
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolTip>
#include <QXmlStreamReader>

#include "app/charts/chart_layout.h"
#include "app/charts/figure_chart.h"
#include "app/charts/grouped_number.h"
#include "app/results/projector_view.h"
#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "record/markets/amount_text.h"
#include "record/store/csv.h"
#include "record/store/market_record.h"
#include "tests/app/chart_checks.h"
#include "tests/app/league_table_checks.h"
#include "tests/app/modal_script.h"
#include "tests/app/results_probe.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/stopped_round.h"

namespace {

// The figures.csv of a command as a table of columns by name, one map per firm.
std::vector<std::map<std::string, std::string>> Figures(const std::string& folder)
{
    // A file that does not parse gives no table at all, and the loop's test of csv then leaves the
    // result empty. Callers that index into the result rely on the record having written a whole
    // file.
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(ReadFileBytes(folder + "/figures.csv"));
    std::vector<std::map<std::string, std::string>> firms;
    // Row 0 holds the column names, so the firms start at row 1. They are kept in the file's
    // order, and the tests count on firm n standing at index n - 1.
    for (std::size_t r = 1; csv && r < csv->size(); ++r) {
        std::map<std::string, std::string> firm;
        for (std::size_t c = 0; c < csv->front().size(); ++c)
            firm[csv->front()[c]] = (*csv)[r][c];
        firms.push_back(firm);
    }
    return firms;
}

// Gives each test a market named bay with three firms and two rounds, which makes three commands:
// the initialization and the two rounds. The window is left empty, because many tests change the
// record, the settings or the stick first and build the window themselves. The helpers below read
// it through PartsOf, so they may be called only once a test has built it.
class ResultsWindowTest : public ::testing::Test {
protected:
    // Runs before any window is built, so that no window can read or write the settings of the
    // person running the tests. A failed assertion here makes the test framework skip the test's
    // body, so the tests need not check the market again.
    void SetUp() override
    {
        // The settings the window remembers, in this test's own folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsFolder));
        ASSERT_EQ(market.play("bay", 3, 2), "");
    }

    // Reads the text the table displays, separators included, not the number behind it. The row is
    // the place after sorting, so row 0 is the best firm by default and need not be firm 1. The
    // cell must exist, since the item is used without a check.
    std::string cell(int row, int column) const
    {
        return PartsOf(*window).table->item(row, column)->text().toStdString();
    }

    // The league table, for the checks of league_table_checks.h.
    LeagueTableView& table() const { return *PartsOf(*window).table; }

    // The titles of the columns shown, left to right.
    QStringList shownTitles() const
    {
        // Walks the columns by their index in the table and leaves out the hidden ones. That is
        // the order on the screen as long as no section of the header has been moved by hand.
        QStringList titles;
        for (int c = 0; c < PartsOf(*window).table->columnCount(); ++c) {
            if (!PartsOf(*window).table->isColumnHidden(c))
                titles << TitleOf(table(), c);
        }
        return titles;
    }

    // The header's menu as a right click opens it.
    QMenu* openColumnMenu() const
    {
        // The event goes to the header's viewport, where a real right click lands. The point 10
        // pixels from the left edge falls on the first column shown, which is why the sort entries
        // at the top of the menu speak of the rank. sendEvent returns when the event has been
        // handled, so the menu must by then be open as the active popup. The caller gets null if
        // no menu opened and has to close the one it gets.
        QHeaderView* header = PartsOf(*window).table->horizontalHeader();
        const QPoint point(10, header->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, header->viewport()->mapToGlobal(point));
        QApplication::sendEvent(header->viewport(), &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Chooses the entry of the header's menu, which then closes.
    void chooseInColumnMenu(const QString& text) const
    {
        // The assertions leave only this helper, not the test that called it, so a missing entry
        // shows up again as wrong titles in the caller. For a column the same call hides it when
        // it is shown and shows it when it is hidden.
        QMenu* menu = openColumnMenu();
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                chosen = action;
        }
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        ASSERT_TRUE(chosen->isEnabled());
        // Triggering the action from code does not close the menu as a click on it would, so the
        // menu is closed by hand. Left open, it would still be the active popup when the next menu
        // is looked for.
        chosen->trigger();
        menu->close();
    }

    // The order of these members matters. The settings folder is made inside the market's scratch
    // directory, so the market must be built first. The window comes last and is therefore
    // destroyed first, while the market's state and the operator it was given still exist.
    RecordedMarket market;
    std::string settingsFolder = market.scratch.makeDirectory("config");
    QtOperator op{QStringLiteral("hotelsim")};
    std::unique_ptr<ResultsWindow> window;
};

// The figures of a round as the table shows them by default, left to right.
const QStringList RoundTitles{QStringLiteral("rank"),          QStringLiteral("firm"),
                              QStringLiteral("guests"),        QStringLiteral("share %"),
                              QStringLiteral("total revenue"), QStringLiteral("direct cost"),
                              QStringLiteral("indirect cost"), QStringLiteral("profit/loss"),
                              QStringLiteral("taxes"),         QStringLiteral("profit after taxes")};

// Shows the last round first, where the table, the bars and the lines are each compared with
// figures.csv, and then the initialization, which has a balance but no results. The table is in
// order of rank while the charts are in order of firm, so the two are checked by different
// indices.
TEST_F(ResultsWindowTest, ShowsTheLastRoundOfTheMarketAsATableAndCharts)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();

    // Nothing has been chosen yet, so this also pins what the constructor selects by itself: the
    // market and its last command.
    ASSERT_EQ(PartsOf(*window).marketBox->count(), 1);
    EXPECT_TRUE(PartsOf(*window).marketBox->itemText(0).startsWith(QStringLiteral("bay  (")));
    ASSERT_EQ(PartsOf(*window).commandList->count(), 3);
    EXPECT_EQ(PartsOf(*window).commandList->item(0)->text(), QStringLiteral("Initialize"));
    EXPECT_EQ(PartsOf(*window).commandList->item(1)->text(), QStringLiteral("Round 1"));
    EXPECT_EQ(PartsOf(*window).commandList->item(2)->text(), QStringLiteral("Round 2"));
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 2);
    EXPECT_EQ(window->shownCommand(), market.commandFolder(3));

    const auto last = Figures(market.commandFolder(3));
    ASSERT_EQ(last.size(), 3u);
    ASSERT_EQ(PartsOf(*window).table->rowCount(), 3);
    // Every figure of the result file has its column, the most important shown.
    EXPECT_EQ(PartsOf(*window).table->columnCount(), 36);
    EXPECT_EQ(shownTitles(), RoundTitles);
    // Pairs each title with the name of its column in figures.csv. Those names are keys and must
    // match the file letter for letter, "intrest" included, because at() throws on a name it does
    // not find. Some of the columns, such as wages and interest, are hidden by default: their
    // cells are filled all the same.
    const std::pair<QString, const char*> columns[] = {
        {QStringLiteral("guests"), "guests"},
        {QStringLiteral("share %"), "share percent"},
        {QStringLiteral("individuals"), "revenue on individual guests"},
        {QStringLiteral("total revenue"), "total revenue"},
        {QStringLiteral("wages"), "wages"},
        {QStringLiteral("direct cost"), "total direct cost"},
        {QStringLiteral("interest"), "intrest"},
        {QStringLiteral("indirect cost"), "total indirect cost"},
        {QStringLiteral("profit/loss"), "profit/loss"},
        {QStringLiteral("taxes"), "taxes"},
        {QStringLiteral("profit after taxes"), "profit after taxes"},
        {QStringLiteral("cash and bank"), "assets cash and bank"},
        {QStringLiteral("total liabilities"), "liabilities total"},
    };
    std::vector<double> profits;
    std::vector<std::pair<long long, int>> ranking;
    // Sorting pairs of the negated profit and the firm's number puts the highest profit first and,
    // among equals, the lower firm number. Profits of 500, 900 and 500 give (-900, 2), (-500, 1),
    // (-500, 3), so the expected order is firm 2, 1, 3.
    for (const auto& firm : last)
        ranking.emplace_back(-std::stoll(firm.at("profit/loss")), std::stoi(firm.at("firm")));
    std::sort(ranking.begin(), ranking.end());
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        // Ranked best first: the rank, then the firm of that place.
        EXPECT_EQ(cell(row, ColumnOf(table(), QStringLiteral("rank"))), std::to_string(row + 1));
        // The row tells which firm it belongs to, and the recorded figures are then looked up by
        // that firm. Using the row itself as the index would compare the wrong firms as soon as
        // the ranking differs from the numbering.
        const int firm = std::stoi(cell(row, ColumnOf(table(), QStringLiteral("firm"))));
        EXPECT_EQ(firm, ranking[static_cast<std::size_t>(row)].second);
        const auto& figures = last[static_cast<std::size_t>(firm - 1)];
        for (const auto& [title, name] : columns) {
            SCOPED_TRACE(title.toStdString());
            // The amounts go through a whole number to AmountText, which adds the separators. The
            // share is compared as the very text of the file, so any rounding or reformatting of
            // it would show.
            const std::string recorded = figures.at(name);
            // Grouped by thousands; the share as recorded.
            const std::string shown =
                title == QStringLiteral("share %") ? recorded : AmountText(std::stoll(recorded), true);
            EXPECT_EQ(cell(row, ColumnOf(table(), title)), shown);
        }
    }
    // Kept in order of firm, unlike the ranking above, because both charts list their series by
    // firm.
    for (const auto& firm : last)
        profits.push_back(std::stod(firm.at("profit/loss")));
    // The figures are above a thousand, so the separators show.
    EXPECT_NE(cell(0, ColumnOf(table(), QStringLiteral("indirect cost"))).find(','), std::string::npos);

    // One bar per firm, named below it, each in the firm's own colour.
    const ChartData& bars = PartsOf(*window).barChart->data();
    // Each firm is a series of its own with a single point, not one series of three points. That
    // is what lets a bar carry its firm's number, and the label below it is found by the same
    // index.
    EXPECT_EQ(bars.kind, ChartData::Kind::Bars);
    EXPECT_EQ(bars.title, QStringLiteral("Profit/loss by firm, round 2"));
    EXPECT_EQ(bars.categoryTitle, QStringLiteral("Firm"));
    EXPECT_EQ(bars.valueTitle, QStringLiteral("Profit/loss"));
    ASSERT_EQ(bars.series.size(), 3);
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE(firm);
        const ChartSeries& bar = bars.series[firm - 1];
        EXPECT_EQ(bar.firm, firm);
        EXPECT_EQ(bars.categoryLabel(firm - 1), QStringLiteral("Firm %1").arg(firm));
        ASSERT_EQ(bar.points.size(), 1);
        ASSERT_TRUE(bar.points[0]);
        EXPECT_EQ(bar.points[0]->value, profits[static_cast<std::size_t>(firm - 1)]);
    }

    // The line chart: one line per firm through both rounds.
    const auto first = Figures(market.commandFolder(2));
    // The record holds three commands but the lines have two categories: the initialization has no
    // results and takes no place on the axis. Index 0 of a line is therefore round 1 and index 1
    // is round 2.
    const ChartData& lines = PartsOf(*window).lineChart->data();
    EXPECT_EQ(lines.kind, ChartData::Kind::Lines);
    EXPECT_EQ(lines.title, QStringLiteral("Profit/loss over the rounds"));
    EXPECT_EQ(lines.categoryTitle, QStringLiteral("Round"));
    EXPECT_EQ(lines.categories, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    ASSERT_EQ(lines.series.size(), 3);
    for (int firm = 1; firm <= 3; ++firm) {
        SCOPED_TRACE(firm);
        const ChartSeries& line = lines.series[firm - 1];
        EXPECT_EQ(line.firm, firm);
        EXPECT_EQ(line.name, QStringLiteral("Firm %1").arg(firm));
        ASSERT_EQ(line.points.size(), 2);
        ASSERT_TRUE(line.points[0] && line.points[1]);
        EXPECT_EQ(line.points[0]->value, std::stod(first[static_cast<std::size_t>(firm - 1)].at("profit/loss")));
        EXPECT_EQ(line.points[1]->value, profits[static_cast<std::size_t>(firm - 1)]);
    }
    // Both charts draw without a fault.
    EXPECT_FALSE(window->grab().isNull());

    // The initialization shows the opening balance, not empty cells, and no
    // profit to chart.
    PartsOf(*window).commandList->setCurrentRow(0);
    // Compares just the start of the heading and leaves what follows the last comma open. The full
    // text is printed on failure, as a failed EXPECT_TRUE would otherwise not show it.
    EXPECT_TRUE(PartsOf(*window).heading->text().startsWith(QStringLiteral("Market bay, initialization, ")))
        << PartsOf(*window).heading->text().toStdString();
    EXPECT_EQ(PartsOf(*window).table->rowCount(), 3);
    // The initialization has its own set of default columns. There is no rank among them, since
    // there is no profit to rank by, and the columns of the balance stand in for those of the
    // results.
    EXPECT_EQ(shownTitles(),
              (QStringList{QStringLiteral("firm"), QStringLiteral("buildings"), QStringLiteral("cash and bank"),
                           QStringLiteral("debts (assets)"), QStringLiteral("total assets"), QStringLiteral("shares"),
                           QStringLiteral("debts (liabilities)"), QStringLiteral("reserve"),
                           QStringLiteral("total liabilities")}));
    // Without a rank the firms stand in the order of their numbers.
    EXPECT_EQ(ColumnCells(table(), QStringLiteral("firm")), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(ColumnCells(table(), QStringLiteral("buildings")),
              (std::vector<std::string>{"5,000,000", "5,000,000", "5,000,000"}));
    EXPECT_EQ(ColumnCells(table(), QStringLiteral("total liabilities")),
              (std::vector<std::string>{"5,500,000", "5,500,000", "5,500,000"}));
    // The initialization has firms but no profit to chart, and says so
    // inside the chart.
    const ChartData& opening = PartsOf(*window).barChart->data();
    // The series are still there, one for each firm, but hold no values. hasPoints tells this
    // apart from a chart with something to draw: the layout then leaves drawn false and places the
    // explanation as the last of its texts.
    ASSERT_EQ(opening.series.size(), 3);
    EXPECT_FALSE(opening.hasPoints());
    EXPECT_EQ(opening.title, QStringLiteral("Profit/loss by firm, initialization"));
    EXPECT_EQ(opening.emptyText, QStringLiteral("No profit/loss at the initialization: choose a round."));
    EXPECT_EQ(PartsOf(*window).barChart->chartLayout().texts.back().text, opening.emptyText);
    EXPECT_FALSE(PartsOf(*window).barChart->chartLayout().drawn);
}

// Clicks the titles one after another on the same table, so each step starts from the order the
// step before it left. A first click on a figure sorts from high to low, a second one turns the
// order round, and the firm's column starts from low to high.
TEST_F(ResultsWindowTest, SortsByTheNumberAndAFiguresFirstClickShowsTheHighestFirst)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();
    auto numbers = [&](const QString& title) {
        // Takes the separators out before converting, because stoll stops at the first comma:
        // "12,500" would otherwise be read as 12. The loop works on its own copy of each text.
        std::vector<long long> values;
        for (std::string text : ColumnCells(table(), title)) {
            text.erase(std::remove(text.begin(), text.end(), ','), text.end());
            values.push_back(std::stoll(text));
        }
        return values;
    };
    // Checks the order backwards, so equal neighbours are allowed: 9, 5, 5 passes, being 5, 5, 9
    // from the end. Firms may well have the same number of guests, so a strict order cannot be
    // asked for.
    auto descending = [](std::vector<long long> values) { return std::is_sorted(values.rbegin(), values.rend()); };
    // Taken before any click, so it is the window's own ranking that the clicks are measured
    // against.
    const std::vector<long long> ranked = numbers(QStringLiteral("profit/loss"));
    EXPECT_TRUE(descending(ranked));
    EXPECT_EQ(numbers(QStringLiteral("rank")), (std::vector<long long>{1, 2, 3}));

    // Profit/loss: best first, then worst first.
    QHeaderView* header = PartsOf(*window).table->horizontalHeader();
    // The table starts sorted by rank from low to high, which puts the rows in the same order as
    // profit/loss from high to low. After the first click the rows are therefore unchanged, and
    // the sort indicator is what proves that the click was taken.
    EXPECT_EQ(header->sortIndicatorSection(), ColumnOf(table(), QStringLiteral("rank")));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    ClickTitle(table(), QStringLiteral("profit/loss"));
    EXPECT_EQ(header->sortIndicatorSection(), ColumnOf(table(), QStringLiteral("profit/loss")));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(numbers(QStringLiteral("profit/loss")), ranked);
    ClickTitle(table(), QStringLiteral("profit/loss"));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    // Compares the values and not the firms, so two firms with the same profit may stand either
    // way round.
    EXPECT_EQ(numbers(QStringLiteral("profit/loss")), std::vector<long long>(ranked.rbegin(), ranked.rend()));
    // Another figure: by its number, not by its text with commas.
    ClickTitle(table(), QStringLiteral("indirect cost"));
    // As text, "9,000" would come before "10,000" from high to low, because 9 is greater than 1.
    // Sorted by number it comes after it.
    EXPECT_TRUE(descending(numbers(QStringLiteral("indirect cost"))));
    ClickTitle(table(), QStringLiteral("guests"));
    EXPECT_TRUE(descending(numbers(QStringLiteral("guests"))));
    // The firm counts up.
    ClickTitle(table(), QStringLiteral("firm"));
    EXPECT_EQ(numbers(QStringLiteral("firm")), (std::vector<long long>{1, 2, 3}));

    // The order chosen stays from one round to the other.
    ClickTitle(table(), QStringLiteral("guests"));
    // The firm's column was sorted last, so the click on guests counts as a first click and gives
    // the high numbers first. Changing the round then fills the table with other rows, which must
    // come out in that order and not by rank again.
    PartsOf(*window).commandList->setCurrentRow(1);
    EXPECT_TRUE(descending(numbers(QStringLiteral("guests"))));
}

// Compares the menu with the table, changes two columns and then follows the choice into the
// settings, into a second window and back to the defaults. One of the two columns is shown by
// default and the other is not, since the settings keep these two kinds of choice in separate
// lists.
TEST_F(ResultsWindowTest, HidesAndShowsColumnsFromTheHeadersMenuAndRemembersThem)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();

    QMenu* menu = openColumnMenu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    // Walks the menu's real entries and leaves out the separators, so the counts and positions
    // below do not depend on how the menu is divided. The entry for the firm is disabled but stays
    // in the menu, so it is counted.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << action->text();
        // Each column is checked where it shows; the firm cannot be hidden.
        const bool shown = !PartsOf(*window).table->isColumnHidden(ColumnOf(table(), action->text()));
        // Whether a column is shown means something just for the entries that can be checked. The
        // sort entries and the one for the defaults name no column, so what was looked up for them
        // is not used.
        if (action->isCheckable()) {
            EXPECT_EQ(action->isChecked(), shown) << action->text().toStdString();
        }
        EXPECT_EQ(action->isEnabled(), action->text() != QStringLiteral("firm")) << action->text().toStdString();
    }
    menu->close();
    // The column's two orders first, then a check for each column.
    ASSERT_EQ(entries.size(), 39);
    // The 39 entries are the two orders, the 36 columns of the table and the entry that restores
    // the defaults. Index 2 is thus the first column, and the size is asserted beforehand because
    // these lines index into the list.
    EXPECT_EQ(entries.mid(0, 2),
              (QStringList{QStringLiteral("Sort by rank, in order"), QStringLiteral("Sort by rank, in reverse")}));
    EXPECT_EQ(entries[2], QStringLiteral("rank"));
    EXPECT_EQ(entries.last(), QStringLiteral("Show the default columns"));

    chooseInColumnMenu(QStringLiteral("taxes"));
    QStringList withoutTaxes = RoundTitles;
    withoutTaxes.removeAll(QStringLiteral("taxes"));
    EXPECT_EQ(shownTitles(), withoutTaxes);
    chooseInColumnMenu(QStringLiteral("cash and bank"));
    // The column appears at the right end because it lies to the right of all the default columns
    // in the table, not because it was chosen last.
    QStringList withCash = withoutTaxes;
    withCash << QStringLiteral("cash and bank");
    EXPECT_EQ(shownTitles(), withCash);

    // A new window shows the same columns, as the settings kept them.
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();
    EXPECT_EQ(shownTitles(), withCash);
    // Opens the settings under the names the window uses. The path is checked first: if the
    // redirection in SetUp did not work, the values below would come from the user's own settings.
    const QSettings settings(QStringLiteral("hotelsim"), QStringLiteral("hotelsim"));
    EXPECT_TRUE(settings.fileName().startsWith(QString::fromStdString(settingsFolder)))
        << settings.fileName().toStdString();
    // The settings keep the differences from the defaults and not the whole list of columns: a
    // default column that was hidden here, and any other column that was shown in the second list.
    // They use the names of figures.csv, so "cash and bank" is kept as "assets cash and bank".
    EXPECT_EQ(settings.value(QStringLiteral("results/hiddenColumns")).toStringList(),
              QStringList{QStringLiteral("taxes")});
    EXPECT_EQ(settings.value(QStringLiteral("results/shownColumns")).toStringList(),
              QStringList{QStringLiteral("assets cash and bank")});

    // Shown again.
    chooseInColumnMenu(QStringLiteral("taxes"));
    // Shown again, the column returns to its old place just before the profit after taxes, not to
    // the end of the table.
    withCash.insert(withCash.indexOf(QStringLiteral("profit after taxes")), QStringLiteral("taxes"));
    EXPECT_EQ(shownTitles(), withCash);

    // The initialization shows its balance with the choices that concern it.
    PartsOf(*window).commandList->setCurrentRow(0);
    chooseInColumnMenu(QStringLiteral("reserve"));
    EXPECT_FALSE(shownTitles().contains(QStringLiteral("reserve")));

    // The defaults are restored while the initialization is on view, yet the round's columns are
    // back to theirs as well: one entry clears the choices for both kinds of command.
    chooseInColumnMenu(QStringLiteral("Show the default columns"));
    PartsOf(*window).commandList->setCurrentRow(2);
    EXPECT_EQ(shownTitles(), RoundTitles);
    // The new window is built before the assignment destroys the old one. The defaults must
    // therefore have been stored when the entry was chosen, not when the old window went. This
    // window is not shown either, so the columns are set by its constructor.
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    EXPECT_EQ(shownTitles(), RoundTitles);
}

// Tries the two sets of default columns, those of a round in row 2 and those of the balance in row
// 0. Events are processed after each change so that the widths and the scroll bar have settled
// before they are measured.
TEST_F(ResultsWindowTest, TheDefaultColumnsFitTheWindowAtItsFirstSize)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();
    QApplication::processEvents();
    for (int row : {2, 0}) {
        SCOPED_TRACE(row);
        PartsOf(*window).commandList->setCurrentRow(row);
        QApplication::processEvents();
        int width = 0;
        for (int c = 0; c < PartsOf(*window).table->columnCount(); ++c) {
            if (!PartsOf(*window).table->isColumnHidden(c))
                width += PartsOf(*window).table->columnWidth(c);
        }
        EXPECT_LE(width, PartsOf(*window).table->viewport()->width());
        EXPECT_FALSE(PartsOf(*window).table->horizontalScrollBar()->isVisible());
    }
}

// Exports three times through the dialog: as suggested, with a typed name, and cancelled from a
// second window. The last call goes to exportCsv directly to reach a folder that the dialog would
// not lead to. The files are parsed again and compared with the record, not with the table.
TEST_F(ResultsWindowTest, ExportsTheMarketThroughTheRoundShownUnderTheSuggestedName)
{
    // The folder must be stored before the window is built and the button clicked, so that the
    // dialog has a place to start from that belongs to the test.
    const std::string folder = market.scratch.makeDirectory("results");
    QSettings(QStringLiteral("hotelsim"), QStringLiteral("hotelsim"))
        .setValue(QStringLiteral("results/exportFolder"), QString::fromStdString(folder));
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();
    EXPECT_EQ(PartsOf(*window).statusLine->textFormat(), Qt::PlainText);
    EXPECT_EQ(PartsOf(*window).statusLine->text(), QString());

    // Saved as suggested.
    std::vector<std::string> suggested;
    {
        // The click on the button does not return until the dialog is closed, so its answer has to
        // be in place beforehand and must close the dialog itself. The inner scope ends the script
        // and the watchdog before the results are checked.
        ModalScript script({[&](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            ASSERT_NE(dialog, nullptr);
            suggested.push_back(dialog->windowTitle().toStdString());
            suggested.push_back(dialog->directory().absolutePath().toStdString());
            // "fileNameEdit" is the object name of the field in Qt's own file dialog. A dialog of
            // the platform has no such child, so the test depends on Qt's being used.
            suggested.push_back(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString());
            // QFileDialog makes its accept protected, while the one it overrides in QDialog is
            // public. The cast reaches it through the base class, and as the call is virtual the
            // file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        }});
        Watchdog watchdog;
        PartsOf(*window).exportButton->click();
    }
    EXPECT_EQ(suggested, (std::vector<std::string>{"Export CSV", folder, "bay-round-2.csv"}));
    EXPECT_EQ(PartsOf(*window).statusLine->text().toStdString(), "Saved bay-round-2.csv in " + folder + ".");
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(ReadFileBytes(folder + "/bay-round-2.csv"));
    ASSERT_TRUE(csv);
    // Ten rows are the header and three firms for each of the three commands.
    ASSERT_EQ(csv->size(), 10u);
    const CsvRow& header = csv->front();
    EXPECT_EQ(CsvRow(header.begin(), header.begin() + 5), (CsvRow{"round", "firm", "rank", "guests", "share percent"}));
    EXPECT_EQ(header.back(), "liabilities total");
    const auto profit = std::find(header.begin(), header.end(), "profit/loss") - header.begin();
    const auto last = Figures(market.commandFolder(3));
    // The rows run through the firms within each command. Row 5 gives (5 - 1) / 3 = 1 and (5 - 1)
    // % 3 + 1 = 2, which is round 1, firm 2.
    for (int r = 1; r <= 9; ++r) {
        SCOPED_TRACE(r);
        const CsvRow& row = (*csv)[static_cast<std::size_t>(r)];
        // Numbered by round, 0 for the initialization; the firms in order.
        EXPECT_EQ(row[0], std::to_string((r - 1) / 3));
        EXPECT_EQ(row[1], std::to_string((r - 1) % 3 + 1));
        // Plain digits, and the rank of a round.
        EXPECT_EQ(row[static_cast<std::size_t>(profit)].find(','), std::string::npos);
        // Rows 1 to 3 belong to the initialization, which has no ranking, so the rank must be
        // empty there and filled in all the rows after them.
        EXPECT_EQ(row[2].empty(), r <= 3);
    }
    // The last round takes rows 7 to 9, so firm 1 is at 6 + 1. The values are compared as text
    // with those of figures.csv, which also pins that the export does not reformat them.
    for (int firm = 1; firm <= 3; ++firm)
        EXPECT_EQ((*csv)[static_cast<std::size_t>(6 + firm)][static_cast<std::size_t>(profit)],
                  last[static_cast<std::size_t>(firm - 1)].at("profit/loss"));
    // The initialization's rows have no profit.
    EXPECT_EQ((*csv)[1][static_cast<std::size_t>(profit)], "");

    // A name typed without an extension gets ".csv"; the round shown is the
    // last in the file.
    PartsOf(*window).commandList->setCurrentRow(1);
    // The list is emptied before each dialog, so that the comparison sees what this one offered
    // and nothing left from the one before.
    suggested.clear();
    {
        ModalScript script({[&](QWidget* box) {
            auto* name = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            suggested.push_back(name->text().toStdString());
            name->setText(QStringLiteral("seaside"));
            static_cast<QDialog*>(box)->accept();
        }});
        Watchdog watchdog;
        PartsOf(*window).exportButton->click();
    }
    EXPECT_EQ(suggested, std::vector<std::string>{"bay-round-1.csv"});
    EXPECT_EQ(PartsOf(*window).statusLine->text().toStdString(), "Saved seaside.csv in " + folder + ".");
    // The extension must be added to the name before anything is written, or an empty file without
    // it could be left beside the real one.
    EXPECT_FALSE(PathExists(folder + "/seaside"));
    const std::optional<std::vector<CsvRow>> first = ParseCsv(ReadFileBytes(folder + "/seaside.csv"));
    ASSERT_TRUE(first);
    // The export stops at the round shown: a header and three firms for the initialization and
    // round 1 make seven rows, and the last of them belongs to round 1.
    ASSERT_EQ(first->size(), 7u);
    EXPECT_EQ(first->back()[0], "1");

    // The folder is remembered for the next window.
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    // The initialization is round 0 in the suggested name, the same number its rows have in the
    // file.
    PartsOf(*window).commandList->setCurrentRow(0);
    suggested.clear();
    {
        ModalScript script({[&](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            suggested.push_back(dialog->directory().absolutePath().toStdString());
            suggested.push_back(dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text().toStdString());
            static_cast<QDialog*>(dialog)->reject();
        }});
        Watchdog watchdog;
        PartsOf(*window).exportButton->click();
    }
    EXPECT_EQ(suggested, (std::vector<std::string>{folder, "bay-round-0.csv"}));
    // This window has saved nothing yet, and a cancelled dialog must not claim that it did.
    EXPECT_EQ(PartsOf(*window).statusLine->text(), QString());

    // Called without the dialog, the export returns its message instead of opening a box. The text
    // names the file and the folder separately and ends with the system's reason for the failure.
    const std::string missing = market.scratch.file("no/such/folder.csv");
    EXPECT_EQ(window->exportCsv(QString::fromStdString(missing)),
              "Could not save folder.csv in " + market.scratch.file("no/such") + ": No such file or directory.");
}

// The selected row's firm is offered in the box that asks which firm's stick
// is lost, never taken without it (a row is selected by a click, or by Tab
// alone); Escape at the notice before the write writes nothing.
TEST_F(ResultsWindowTest, WritesTheSelectedFirmsFilesAgainAfterAsking)
{
    // Empties the stick first, because playing the market has written result files there. Whatever
    // is found on it afterwards was put there by the button.
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    std::filesystem::remove_all(market.disk);
    std::filesystem::create_directory(market.disk);
    // An earlier round is shown on purpose. The files written in the end must still be those of
    // round 2, which shows that the button goes by the state of the market and not by the row
    // chosen.
    PartsOf(*window).commandList->setCurrentRow(1);
    int row = 0;
    // The ranking decides where firm 2 stands, so its row is searched for. The loop has no other
    // end and relies on the firm being in the table.
    while (PartsOf(*window).table->item(row, ColumnOf(table(), QStringLiteral("firm")))->text() != QStringLiteral("2"))
        ++row;
    PartsOf(*window).table->setCurrentCell(row, 3);

    // What the firm's box offers, taken with Enter.
    const auto offeredThenEnter = [](std::vector<std::string>& seen) {
        // The step keeps a reference to the list of notes, so that list has to outlive the script
        // that runs the step. The value is noted before Enter, as the box is gone after it.
        return [&seen](QWidget* box) {
            seen.push_back("firm offered " + std::to_string(box->findChild<QSpinBox*>()->value()));
            PressKey(box, Qt::Key_Return);
        };
    };
    std::vector<std::string> seen;
    {
        // The first attempt accepts the firm and leaves the notice with Escape. The empty stick
        // afterwards shows that the notice comes before the first byte is written, and not merely
        // before the last file.
        ModalScript script({offeredThenEnter(seen), NoteAndEscape(seen)});
        Watchdog watchdog;
        PartsOf(*window).reissueButton->click();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "firm offered 2",
                        "notice [hotelsim] I am writing the files of students firm 2 again now",
                    }));
    EXPECT_TRUE(std::filesystem::is_empty(market.disk));

    seen.clear();
    {
        ModalScript script({offeredThenEnter(seen), NoteAndOk(seen), NoteAndOk(seen)});
        Watchdog watchdog;
        PartsOf(*window).reissueButton->click();
    }
    // The stick gets what it should hold now, whichever round is shown.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "firm offered 2",
                        "notice [hotelsim] I am writing the files of students firm 2 again now",
                        "notice [hotelsim] Firm 2: firmfile, resultfile2 (round 2) written to " + market.disk + ".",
                    }));
    // The bytes on the stick are compared with those kept in the record for the last round. The
    // firm file carries the market's name and ends in the firm's number, and the other firms'
    // result files must not appear.
    EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile2"),
              market.record().fileBytes(market.commandFolder(3), 2, "resultfile2"));
    EXPECT_EQ(ReadFileBytes(market.disk + "/firmfile"), "bay32");
    EXPECT_FALSE(PathExists(market.disk + "/resultfile1"));
}

// Runs through the states a round can be in and checks whether the button is offered and what its
// tooltip gives as the reason. Each case damages a fresh copy of the record before the window is
// built, because the window reads the record when it opens.
TEST_F(ResultsWindowTest, OffersToFinishOnlyALastRoundThatStoppedAndSaysWhyNot)
{
    const std::string early = "Round 2 of market 'bay' stopped before all its decisions were drawn: there is nothing "
                              "to finish; play the round again.";
    struct Case {
        const char* what;
        std::function<void()> spoil;
        int row;
        bool offered;
        std::string tip;
    };
    // The last round's description as a program stopped in it leaves it.
    auto running = [&] {
        // "status complete" is 15 characters long, which is the length replaced. Should the
        // description not contain it, find returns npos and replace throws, so the test fails here
        // and does not go on with an undamaged round.
        std::string description = ReadFileBytes(market.commandFolder(3) + "/command.txt");
        description.replace(description.find("status complete"), 15, "status running");
        WriteFileBytes(market.commandFolder(3) + "/command.txt", description);
    };
    const Case cases[] = {
        {"a round that ended", [] {}, 2, false, "Round 2 of market 'bay' is complete: there is nothing to finish."},
        {"a round that stopped after firm 1", [&] { StopAfterFirstFirm(market.commandFolder(3), market.disk); }, 2,
         true, "Writes resultfile2, resultfile3 to the firms' sticks: the bytes the whole round would have written."},
        {"an earlier round shown", [] {}, 1, false, "Only the market's last round can be finished."},
        {"a round that stopped in its decisions",
         [&] {
             // The two cases that call this differ in seeds.txt alone. With it the decisions are
             // known and the round can be finished; without it the tooltip says to play the round
             // again. The file must therefore be removed after the status is changed, or the round
             // would still count as complete.
             running();
             std::filesystem::remove(market.commandFolder(3) + "/seeds.txt");
         },
         2, false, early},
        {"a round whose every file was written", [&] { running(); }, 2, true,
         "Every result file of this round was written; finishing completes its record."},
    };
    // The copy is taken once, before any case has touched the record, and lies outside the folder
    // that is wiped in each pass.
    const std::string pristine = market.scratch.file("pristine");
    std::filesystem::copy(market.root, pristine, std::filesystem::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old folder has to go first. The copy does not overwrite files that exist, and a file
        // added by one case would otherwise still be there in the next.
        std::filesystem::remove_all(market.root);
        std::filesystem::copy(pristine, market.root, std::filesystem::copy_options::recursive);
        c.spoil();
        window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
        // The window opens on the last round, so the row matters for the case that looks at an
        // earlier one. Each case sets it, which keeps the cases alike.
        PartsOf(*window).commandList->setCurrentRow(c.row);
        EXPECT_EQ(PartsOf(*window).finishButton->text(), QStringLiteral("Finish round"));
        EXPECT_EQ(PartsOf(*window).finishButton->isEnabled(), c.offered);
        EXPECT_EQ(PartsOf(*window).finishButton->toolTip().toStdString(), c.tip);
        // A round that stopped takes nothing away from replacing a stick, which stays possible in
        // all these states.
        EXPECT_TRUE(PartsOf(*window).reissueButton->isEnabled());
    }
}

// Stops round 2 after its first firm, finishes it with the button and compares the result with the
// round as it was before. It also checks that the window reads the record again by itself.
TEST_F(ResultsWindowTest, FinishesTheRoundAndShowsItWhole)
{
    // Keeps the result files of the whole round by firm as they were before the cut. They are what
    // the finished round has to reproduce byte for byte.
    const std::map<int, std::string> whole = StopAfterFirstFirm(market.commandFolder(3), market.disk);
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    ASSERT_EQ(PartsOf(*window).commandList->item(2)->text(), QStringLiteral("Round 2 (interrupted)"));
    // A round that stopped has kept no figures yet.
    ASSERT_EQ(PartsOf(*window).table->rowCount(), 0);

    std::vector<std::string> seen;
    // The notices left with the mouse, with Enter and with Escape.
    ModalScript script({NoteAndOk(seen),
                        [&](QWidget* box) {
                            seen.push_back(Summary(box));
                            PressKey(box, Qt::Key_Return);
                        },
                        NoteAndEscape(seen)});
    // Three boxes are expected in this order: one before each of the two missing files and a last
    // one with the outcome. Each is left in a different way, and all three must let the work go
    // on.
    Watchdog watchdog;
    PartsOf(*window).finishButton->click();

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] Computing and writing students resultfile 2 now",
                        "notice [hotelsim] Computing and writing students resultfile 3 now",
                        "notice [hotelsim] Round 2 of market 'bay' is finished: resultfile2, resultfile3 written; "
                        "resultfile1 was written before.",
                    }));
    // Firm 1 is compared too. Its file was on the stick before the button was clicked, and
    // finishing the round must leave it as it was.
    for (int firm = 1; firm <= 3; ++firm)
        EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile" + std::to_string(firm)), whole.at(firm)) << firm;
    // The label loses its mark and the table is filled without anything being chosen again. The
    // selection has to survive the reloading of the list, or the window would jump away from the
    // round just finished.
    EXPECT_EQ(PartsOf(*window).commandList->item(2)->text(), QStringLiteral("Round 2"));
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 2);
    EXPECT_EQ(PartsOf(*window).table->rowCount(), 3);
    EXPECT_FALSE(PartsOf(*window).finishButton->isEnabled());
    EXPECT_EQ(PartsOf(*window).finishButton->toolTip().toStdString(),
              "Round 2 of market 'bay' is complete: there is nothing to finish.");
}

// Makes the second firm's file impossible to write and checks that the round stays open. After the
// error box the label keeps its mark and the button stays enabled, so that finishing can be tried
// again.
TEST_F(ResultsWindowTest, AFinishThatFailsSaysWhyInTheErrorBox)
{
    StopAfterFirstFirm(market.commandFolder(3), market.disk);
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    // A directory in the place of the file makes opening it for writing fail whatever rights the
    // user has. Taking away the permission to write would not stop a test run as the superuser.
    std::filesystem::create_directory(market.disk + "/resultfile2");

    std::vector<std::string> seen;
    ModalScript script({NoteAndOk(seen), NoteAndOk(seen)});
    Watchdog watchdog;
    PartsOf(*window).finishButton->click();

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] Computing and writing students resultfile 2 now",
                        "error [hotelsim] I/O error 21.",
                    }));
    EXPECT_EQ(PartsOf(*window).commandList->item(2)->text(), QStringLiteral("Round 2 (interrupted)"));
    EXPECT_TRUE(PartsOf(*window).finishButton->isEnabled());
}

// Chooses the firm in the box that asks for it, and notes its label.
ModalScript::Step ChooseFirm(std::vector<std::string>& seen, int firm)
{
    // Returns a step for a ModalScript. The firm is copied into it, but the list of notes is held
    // by reference and must outlive the script. The range is noted before the value is set, giving
    // for example "firm [hotelsim] Which firm's stick is lost? 1-3"; an value outside that range
    // would be cut to it by the spin box.
    return [&seen, firm](QWidget* box) {
        seen.push_back("firm [" + box->windowTitle().toStdString() + "] " +
                       box->findChild<QLabel*>()->text().toStdString() + " " +
                       std::to_string(box->findChild<QSpinBox*>()->minimum()) + "-" +
                       std::to_string(box->findChild<QSpinBox*>()->maximum()));
        box->findChild<QSpinBox*>()->setValue(firm);
        ClickOk(box);
    };
}

// Runs the button three times on a stick that already holds a file of the student's: keeping that
// file, replacing it, and giving up at the first box. Since no row is selected, the firm comes
// from the box alone.
TEST_F(ResultsWindowTest, ReplacingALostStickAsksForTheFirmWhenNoneIsSelected)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    std::filesystem::remove_all(market.disk);
    std::filesystem::create_directory(market.disk);
    // This makes the stick's result file differ from the one in the record, which is what brings
    // up the question. The firm file is missing from the stick and is written without one.
    WriteFileBytes(market.disk + "/resultfile3", "the student's own notes");
    // Nothing may be selected when the window opens, or the box would offer a firm nobody had
    // chosen.
    ASSERT_TRUE(PartsOf(*window).table->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(PartsOf(*window).reissueButton->text(), QStringLiteral("Replace a lost stick"));

    std::vector<std::string> seen;
    {
        // Escape on the question keeps the file.
        ModalScript script({ChooseFirm(seen, 3), NoteAndOk(seen), NoteAndEscape(seen), NoteAndOk(seen)});
        Watchdog watchdog;
        PartsOf(*window).reissueButton->click();
    }
    // Four boxes come in turn: the firm, the notice before writing, the question about the
    // differing file, and the outcome. Refusing the replacement concerns that one file, so the
    // last notice reports the firm file as written and the result file as kept.
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "firm [hotelsim] Which firm's stick is lost? 1-3",
                  "notice [hotelsim] I am writing the files of students firm 3 again now",
                  "question [hotelsim] resultfile3 on " + market.disk + " holds other results. Replace it?",
                  "notice [hotelsim] Firm 3: firmfile written to " + market.disk + "; resultfile3 kept as it was.",
              }));
    EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile3"), "the student's own notes");
    EXPECT_EQ(ReadFileBytes(market.disk + "/firmfile"), "bay33");

    // "Replace" with the mouse replaces it.
    seen.clear();
    {
        // The firm file from the first run is now on the stick. It raises no question of its own,
        // so there are again four boxes and the single question is still about the result file.
        ModalScript script({ChooseFirm(seen, 3), NoteAndOk(seen),
                            [&](QWidget* box) {
                                seen.push_back(Summary(box));
                                ClickButton(box, QStringLiteral("Replace"));
                            },
                            NoteAndOk(seen)});
        Watchdog watchdog;
        PartsOf(*window).reissueButton->click();
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3], "notice [hotelsim] Firm 3: firmfile, resultfile3 (round 2) written to " + market.disk + ".");
    EXPECT_EQ(ReadFileBytes(market.disk + "/resultfile3"),
              market.record().fileBytes(market.commandFolder(3), 3, "resultfile3"));

    // Escape on the firm's box does nothing at all.
    seen.clear();
    // The stick is emptied again, so that the missing firm file below proves that nothing was
    // written in this run.
    std::filesystem::remove_all(market.disk);
    std::filesystem::create_directory(market.disk);
    {
        ModalScript script({NoteAndEscape(seen)});
        Watchdog watchdog;
        PartsOf(*window).reissueButton->click();
    }
    // One box was seen and no notice followed it. The box for the firm is noted as unknown, unlike
    // the notices, questions and errors above.
    EXPECT_EQ(seen, std::vector<std::string>{"unknown [hotelsim]"});
    EXPECT_FALSE(PathExists(market.disk + "/firmfile"));
}

// Follows one name through the places that display it: the heading, the tooltip and the
// projector's title. The labels are set to plain text and can take the name as it is, while a
// tooltip has no such setting and needs the name escaped.
TEST_F(ResultsWindowTest, AMarketNamedInMarkupShowsItsNameAsTyped)
{
    // With its tag and its quotes, the name would turn into a red heading wherever the text was
    // taken for markup.
    const std::string name = "<h1 style=\"color:red\">bay</h1>";
    // The second market goes into the same record beside bay, so the window has two to list and
    // has to open on this one.
    ASSERT_EQ(market.initialize(name, 2), "");
    ASSERT_EQ(market.playRound(), "");
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    // The newest market comes first, though both may share their second.
    ASSERT_TRUE(PartsOf(*window).marketBox->currentText().startsWith(QString::fromStdString(name + "  (")));

    EXPECT_EQ(PartsOf(*window).heading->textFormat(), Qt::PlainText);
    EXPECT_TRUE(PartsOf(*window).heading->text().startsWith(QString::fromStdString("Market " + name + ", round 1, ")))
        << PartsOf(*window).heading->text().toStdString();
    // A tooltip takes what looks like markup for markup; the name is escaped.
    const QString tip =
        QString::fromStdString("Round 1 of market '" + name + "' is complete: there is nothing to finish.");
    // convertFromPlainText replaces the angle brackets and wraps the text, so the tooltip reads as
    // typed. The next check looks for the escaped bracket itself, so that the test does not rest
    // on the two sides being made by the same function.
    EXPECT_EQ(PartsOf(*window).finishButton->toolTip(), Qt::convertFromPlainText(tip));
    EXPECT_TRUE(PartsOf(*window).finishButton->toolTip().contains(QStringLiteral("&lt;h1")));

    // The projector's title too.
    PartsOf(*window).projectorButton->click();
    // The view exists only after the click, so the pointer is checked before its title is read.
    ASSERT_NE(window->projector(), nullptr);
    EXPECT_EQ(PartsOf(*window->projector()).title->textFormat(), Qt::PlainText);
    EXPECT_EQ(PartsOf(*window->projector()).title->text(), QString::fromStdString("Market " + name + ", round 1"));
    window->projector()->close();
}

// Opens the window on a folder in which no market was played. It must open all the same, say so in
// the heading, and switch off the buttons that need a market.
TEST_F(ResultsWindowTest, AnEmptyRecordSaysSo)
{
    window =
        std::make_unique<ResultsWindow>(MarketRecord(market.posix, market.scratch.file("empty")), market.state, op);
    EXPECT_EQ(PartsOf(*window).marketBox->count(), 0);
    EXPECT_EQ(PartsOf(*window).heading->text(), QStringLiteral("The record holds no market yet."));
    EXPECT_FALSE(PartsOf(*window).exportButton->isEnabled());
    EXPECT_FALSE(PartsOf(*window).reissueButton->isEnabled());
}

// Damages the record in three places and checks that the window opens each time and names the file
// it could not read. A single bad command must not hide the others: all three stay in the list,
// and the heading speaks for the one chosen.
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
    // Opening a FIFO for reading waits until somebody writes to it. A reader that opened the path
    // without looking at its kind first would leave the window hanging here instead of failing.
    ASSERT_EQ(::mkfifo(figures.c_str(), 0644), 0);

    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    ASSERT_EQ(PartsOf(*window).commandList->count(), 3);
    EXPECT_EQ(PartsOf(*window).commandList->item(2)->text(), QStringLiteral("Round 2 (interrupted)"));
    EXPECT_TRUE(PartsOf(*window).heading->text().contains(QStringLiteral("(interrupted)")));

    PartsOf(*window).commandList->setCurrentRow(1);
    // The message takes the place of the usual heading, and the table is emptied so that no
    // figures of the round shown before stand under it.
    EXPECT_EQ(PartsOf(*window).heading->text().toStdString(), "Not a regular file: " + figures + ".");
    EXPECT_EQ(PartsOf(*window).table->rowCount(), 0);

    // A market.txt that is no regular file: the window opens and says so.
    const std::string marketFile = market.marketFolder() + "/market.txt";
    ASSERT_TRUE(std::filesystem::remove(marketFile));
    // The link leads to a device that delivers bytes without end, so a reader that trusted the
    // path would never finish. The check must therefore follow the link and look at what it leads
    // to.
    std::filesystem::create_symlink("/dev/zero", marketFile);
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    // Without its market.txt the market cannot be listed at all, so the box is empty and replacing
    // a stick is switched off, as with an empty record.
    EXPECT_EQ(PartsOf(*window).marketBox->count(), 0);
    EXPECT_EQ(PartsOf(*window).heading->text().toStdString(), "Not a regular file: " + marketFile + ".");
    EXPECT_FALSE(PartsOf(*window).reissueButton->isEnabled());
}

// The market without a name is the newer one and stands first in the list, where a window would
// normally open. The window opens on bay instead, at index 1. The other can still be chosen by
// hand, and both the list and the heading then call it "(no name)".
TEST_F(ResultsWindowTest, AMarketWithoutANameIsNeverChosenOverOneWithAName)
{
    ASSERT_EQ(market.initialize("", 2), "");
    ASSERT_EQ(market.playRound(), "");
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);

    ASSERT_EQ(PartsOf(*window).marketBox->count(), 2);
    EXPECT_TRUE(PartsOf(*window).marketBox->itemText(0).startsWith(QStringLiteral("(no name)  (")));
    EXPECT_EQ(PartsOf(*window).marketBox->currentIndex(), 1);
    EXPECT_TRUE(PartsOf(*window).heading->text().startsWith(QStringLiteral("Market bay, round 2, ")))
        << PartsOf(*window).heading->text().toStdString();

    // Choosing a market also moves to its last command, which is round 1 here, although round 2
    // was shown for the market before.
    PartsOf(*window).marketBox->setCurrentIndex(0);
    EXPECT_TRUE(PartsOf(*window).heading->text().startsWith(QStringLiteral("Market (no name), round 1, ")))
        << PartsOf(*window).heading->text().toStdString();
}

// The texts of one role, in the order they were placed.
QStringList TextsOf(const ChartLayout& layout, PlacedText::Role role)
{
    // Returns an empty list when the layout holds no text of that role, so comparing with the full
    // expected list also finds labels that were left out for want of space.
    QStringList texts;
    for (const PlacedText& text : layout.texts) {
        if (text.role == role)
            texts << text.text;
    }
    return texts;
}

// Where the chart put series s at category i.
QPoint PointOf(const FigureChart& chart, int series, int index)
{
    // Series and index count from 0, so series 1 at index 0 of the line chart is firm 2 in round
    // 1. A bar has a single point, so its index is 0 whichever firm it stands for. The place is
    // rounded to whole pixels, as the events need it.
    for (const PlacedPoint& point : chart.chartLayout().points) {
        if (point.series == series && point.index == index)
            return point.at.toPoint();
    }
    // Reports the failure but still returns a point, because a fatal assertion cannot be used in a
    // function that returns a value. The caller goes on and its own checks fail as well.
    ADD_FAILURE() << "no point " << series << " " << index;
    return QPoint();
}

// Asks the charts for their tooltips directly and through the events that Qt sends, then checks
// what the line chart lays out around its plot. The window is shown and its events are processed
// first, because the places of the points depend on the size the charts end up with.
TEST_F(ResultsWindowTest, TheChartsTellTheExactValueUnderThePointer)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();
    QApplication::processEvents();
    const auto first = Figures(market.commandFolder(2));
    const auto last = Figures(market.commandFolder(3));
    // Writes the profit as the tooltips do, grouped and with its sign. The sign is used again
    // below to tell which way a bar points.
    auto profit = [](const std::map<std::string, std::string>& firm) {
        return QString::fromStdString(GroupedInteger(std::stoll(firm.at("profit/loss"))));
    };

    // A point of a line, by the tooltip event. Another firm whose figure
    // was the same lies on it and is named on a line of its own.
    const QPoint point = PointOf(*PartsOf(*window).lineChart, 1, 0);
    const QString expected = QStringLiteral("Firm 2, round 1: ") + profit(first[1]);
    EXPECT_TRUE(PartsOf(*window).lineChart->toolTipAt(point).split('\n').contains(expected))
        << PartsOf(*window).lineChart->toolTipAt(point).toStdString();
    // The event carries the place both within the chart and on the screen. sendEvent handles it at
    // once, so the text of the tooltip can be read on the next line without waiting.
    QHelpEvent help(QEvent::ToolTip, point, PartsOf(*window).lineChart->mapToGlobal(point));
    QApplication::sendEvent(PartsOf(*window).lineChart, &help);
    EXPECT_EQ(QToolTip::text(), PartsOf(*window).lineChart->toolTipAt(point));

    // A bar, as soon as the pointer moves onto it.
    const QPoint bar = PointOf(*PartsOf(*window).barChart, 2, 0) + QPoint(0, profit(last[2]).startsWith('-') ? -2 : 2);
    // The pointer is placed two pixels inside the bar, counted from its end. Down is the greater
    // y, so a bar above zero is entered by adding 2 and one for a loss, which hangs below zero, by
    // subtracting 2. The event has no button pressed, as when the mouse merely passes over.
    QMouseEvent move(QEvent::MouseMove, QPointF(bar), QPointF(PartsOf(*window).barChart->mapToGlobal(bar)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(PartsOf(*window).barChart, &move);
    // Here the whole text is compared, while for the line one matching row was enough: the points
    // of two lines can coincide, but each bar has its own place.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Firm 3, round 2: ") + profit(last[2]));
    // The tooltip belongs to the application and not to the chart, so it is taken away before the
    // next checks.
    QToolTip::hideText();

    // Nothing is under the corner.
    EXPECT_EQ(PartsOf(*window).lineChart->toolTipAt(QPoint(1, 1)), QString());
    EXPECT_EQ(PartsOf(*window).barChart->toolTipAt(QPoint(1, 1)), QString());

    // The legend names each firm beside its marker, inside the chart and
    // clear of the plot.
    const ChartLayout layout = PartsOf(*window).lineChart->chartLayout();
    EXPECT_EQ(TextsOf(layout, PlacedText::Role::Legend),
              (QStringList{QStringLiteral("Firm 1"), QStringLiteral("Firm 2"), QStringLiteral("Firm 3")}));
    ASSERT_EQ(layout.legend.size(), 3);
    for (const LegendEntry& entry : layout.legend)
        EXPECT_FALSE(entry.box.intersects(layout.plot));
    // The legend must not overlap the plot and must not be cut off at the chart's edge either, so
    // both are checked.
    EXPECT_TRUE(QRectF(PartsOf(*window).lineChart->rect()).contains(layout.legendBox));
    // The ticks cover every point and are written grouped; the titles are
    // on both axes.
    const QStringList ticks = TextsOf(layout, PlacedText::Role::ValueTick);
    // The texts of the ticks and their values are two lists that belong together by index, so
    // their lengths are compared before the loop uses one index for both.
    ASSERT_EQ(ticks.size(), static_cast<int>(layout.ticks.values.size()));
    for (int i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i].toStdString(), GroupedNumber(layout.ticks.values[static_cast<std::size_t>(i)], 0));
    // The axis of the line chart is shared by both rounds, so the lowest and the highest tick have
    // to enclose the profits of each of them and not just those of the round shown.
    for (const auto* figures : {&first, &last}) {
        for (const auto& firm : *figures) {
            EXPECT_LE(layout.ticks.values.front(), std::stod(firm.at("profit/loss")));
            EXPECT_GE(layout.ticks.values.back(), std::stod(firm.at("profit/loss")));
        }
    }
    EXPECT_EQ(TextsOf(layout, PlacedText::Role::ValueTitle), QStringList{QStringLiteral("Profit/loss")});
    EXPECT_EQ(TextsOf(layout, PlacedText::Role::CategoryTitle), QStringList{QStringLiteral("Round")});
    // One round on its own still shows points: markers, not a line.
    EXPECT_GE(layout.markerSize, 7);
}

// Goes through the four figures and checks for each that the two charts change together: titles,
// axis, values and tooltips in round 2, and the explanation at the initialization.
TEST_F(ResultsWindowTest, TheFigureChosenShowsInBothCharts)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    const auto first = Figures(market.commandFolder(2));
    const auto last = Figures(market.commandFolder(3));
    struct Case {
        QString name;
        const char* column;
        QString axis;
        QString empty;
    };
    // The name in the box, the column of figures.csv and the title of the axis are given
    // separately because they differ for the share: "Share", "share percent" and "Share (%)".
    const Case cases[] = {
        {QStringLiteral("Total revenue"), "total revenue", QStringLiteral("Total revenue"),
         QStringLiteral("No total revenue at the initialization: choose a round.")},
        {QStringLiteral("Guests"), "guests", QStringLiteral("Guests"),
         QStringLiteral("No guests at the initialization: choose a round.")},
        {QStringLiteral("Share"), "share percent", QStringLiteral("Share (%)"),
         QStringLiteral("No share at the initialization: choose a round.")},
        {QStringLiteral("Profit/loss"), "profit/loss", QStringLiteral("Profit/loss"),
         QStringLiteral("No profit/loss at the initialization: choose a round.")},
    };
    ASSERT_EQ(PartsOf(*window).figureBox->count(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The case before this one ended at the initialization, so the round has to be chosen
        // again before the values are compared.
        PartsOf(*window).commandList->setCurrentRow(2);
        PartsOf(*window).figureBox->setCurrentText(c.name);
        // Setting a text that the box does not have leaves a box that cannot be edited as it was.
        // Without this check a renamed figure would have the rest of the case look at the figure
        // before it.
        ASSERT_EQ(PartsOf(*window).figureBox->currentText(), c.name);
        const ChartData& bars = PartsOf(*window).barChart->data();
        const ChartData& lines = PartsOf(*window).lineChart->data();
        EXPECT_EQ(bars.title, c.name + QStringLiteral(" by firm, round 2"));
        EXPECT_EQ(lines.title, c.name + QStringLiteral(" over the rounds"));
        EXPECT_EQ(bars.valueTitle, c.axis);
        EXPECT_EQ(lines.valueTitle, c.axis);
        ASSERT_EQ(bars.series.size(), 3);
        ASSERT_EQ(lines.series.size(), 3);
        for (int firm = 1; firm <= 3; ++firm) {
            SCOPED_TRACE(firm);
            const std::string now = last[static_cast<std::size_t>(firm - 1)].at(c.column);
            const std::string before = first[static_cast<std::size_t>(firm - 1)].at(c.column);
            ASSERT_TRUE(bars.series[firm - 1].points[0]);
            EXPECT_EQ(bars.series[firm - 1].points[0]->value, std::stod(now));
            // The share is the recorded text with a percent sign, so "34" becomes "34%". The other
            // figures are whole amounts and are written with separators.
            const QString exact = c.name == QStringLiteral("Share")
                                      ? QString::fromStdString(now + "%")
                                      : QString::fromStdString(GroupedInteger(std::stoll(now)));
            EXPECT_EQ(bars.series[firm - 1].points[0]->tip, QStringLiteral("Firm %1, round 2: ").arg(firm) + exact);
            // A point is optional and may be missing in a round without figures, so both are
            // checked before they are read.
            ASSERT_TRUE(lines.series[firm - 1].points[0] && lines.series[firm - 1].points[1]);
            EXPECT_EQ(lines.series[firm - 1].points[0]->value, std::stod(before));
            EXPECT_EQ(lines.series[firm - 1].points[1]->value, std::stod(now));
        }
        // Keeps the figure and changes the round. The explanation must name the figure chosen and
        // not the profit the window starts with.
        PartsOf(*window).commandList->setCurrentRow(0);
        EXPECT_EQ(PartsOf(*window).barChart->data().emptyText, c.empty);
        // The lines stop at the round shown: none before round 1.
        EXPECT_TRUE(PartsOf(*window).lineChart->data().categories.isEmpty());
        EXPECT_FALSE(PartsOf(*window).lineChart->chartLayout().drawn);
    }
}

// The text of every text element of an SVG, and whether it parsed whole.
QStringList SvgTexts(const QByteArray& svg, bool& wellFormed, QString& root)
{
    // Passes back two more results through its parameters. The root is filled in only while it is
    // empty, so the caller has to pass an empty string to get the name of the outermost element.
    QXmlStreamReader reader(svg);
    QStringList texts;
    // atEnd also turns true at the first error, so a broken picture ends the loop. The texts found
    // until then are returned, and wellFormed tells that there may be more.
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && root.isEmpty())
            root = reader.name().toString();
        // Takes the title element along with the drawn texts. Reading includes the elements nested
        // within it, and simplified joins text that is broken over several lines, so it can be
        // compared with a plain string.
        if (reader.isStartElement() &&
            (reader.name() == QStringLiteral("text") || reader.name() == QStringLiteral("title")))
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    wellFormed = !reader.hasError();
    return texts;
}

// Saves the same two charts in both formats, reads each file back, and then tries three paths that
// must be refused. saveChart returns nothing when it succeeds and the message when it fails, and
// it opens no dialog itself.
TEST_F(ResultsWindowTest, SavesBothChartsSideBySideAsPngOrSvg)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    EXPECT_EQ(PartsOf(*window).saveChartButton->text(), QStringLiteral("Save chart..."));
    EXPECT_EQ(PartsOf(*window).statusLine->textFormat(), Qt::PlainText);

    const QString png = QString::fromStdString(market.scratch.file("charts.png"));
    EXPECT_EQ(window->saveChart(png), std::nullopt);
    // Loading the file again proves that it is a whole picture. Its width is two charts of 800 at
    // double size, 3200, and its height is (500 + 48) times 2, 1096.
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Two charts of 800 by 500 under a line of 48 that names the market
    // and round, at twice the pixels.
    EXPECT_EQ(image.size(), QSize(3200, 1096));
    EXPECT_EQ(PartsOf(*window).statusLine->text().toStdString(), "Saved charts.png in " + market.scratch.path() + ".");

    // The ending decides, in any case.
    const QString svg = QString::fromStdString(market.scratch.file("CHARTS.SVG"));
    EXPECT_EQ(window->saveChart(svg), std::nullopt);
    bool wellFormed = false;
    QString root;
    // SvgTexts returns titles and drawn texts in one list. That is why the market and round are
    // expected twice: once as the title of the document and once as the line drawn at its head.
    const QStringList texts = SvgTexts(QByteArray::fromStdString(ReadFileBytes(svg.toStdString())), wellFormed, root);
    EXPECT_TRUE(wellFormed);
    EXPECT_EQ(root, QStringLiteral("svg"));
    // The market and round name the picture's content and head what it shows.
    EXPECT_EQ(texts.count(QStringLiteral("Market bay, round 2")), 2);
    for (const QString& wanted :
         {QStringLiteral("Market bay, round 2"), QStringLiteral("Profit/loss by firm, round 2"),
          QStringLiteral("Profit/loss over the rounds"), QStringLiteral("Firm 1"), QStringLiteral("Firm 2"),
          QStringLiteral("Firm 3"), QStringLiteral("Round"), QStringLiteral("Profit/loss")})
        EXPECT_TRUE(texts.contains(wanted)) << wanted.toStdString();
    // The ticks of the bars as the picture lays them out.
    const ChartLayout bars(PartsOf(*window).barChart->data(), QRectF(0, 0, 800, 500), window->font());
    // The picture has its own size, so the ticks of the chart on the screen may be others than
    // those in the file. The layout compared with is made anew for 800 by 500 with the window's
    // font.
    for (const QString& tick : TextsOf(bars, PlacedText::Role::ValueTick))
        EXPECT_TRUE(texts.contains(tick)) << tick.toStdString();
    EXPECT_EQ(PartsOf(*window).statusLine->text().toStdString(), "Saved CHARTS.SVG in " + market.scratch.path() + ".");

    const std::string fifo = market.scratch.file("fifo.png");
    // Opening a FIFO for writing waits for a reader, so it has to be refused by its kind before it
    // is opened. The test would hang here otherwise.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string missing = market.scratch.file("no/such/folder/charts.png");
    // An ending that is neither of the two is refused for its name alone, before the path is
    // looked at. The other two have a proper ending and fail at the file, each with its own
    // reason.
    const std::pair<std::string, std::string> failures[] = {
        {market.scratch.file("charts.jpg"), "Choose a file name that ends in .png or .svg"},
        {missing,
         "Could not save charts.png in " + market.scratch.file("no/such/folder") + ": No such file or directory."},
        {fifo, "Could not save fifo.png in " + market.scratch.path() + ": Not a regular file."},
    };
    for (const auto& [path, why] : failures) {
        SCOPED_TRACE(path);
        EXPECT_EQ(window->saveChart(QString::fromStdString(path)), why);
        // Asks after each case that no file was left under the refused name, not even an empty
        // one.
        EXPECT_FALSE(PathExists(market.scratch.file("charts.jpg")));
    }
    // The status line still tells of the last picture saved.
    EXPECT_EQ(PartsOf(*window).statusLine->text().toStdString(), "Saved CHARTS.SVG in " + market.scratch.path() + ".");
}

// Saves a chart through the dialog under a typed name in another folder and then opens the CSV
// export from a new window. The two share one remembered folder, so each dialog starts where the
// other last saved.
TEST_F(ResultsWindowTest, SaveChartAsksForTheFileAndOffersAName)
{
    // It starts where the last export went, as the CSV and the PDF do.
    const std::string exports = market.scratch.makeDirectory("exports");
    // Stored before the window is built. The folder differs from the one the chart is saved in
    // later, so it shows that the dialog read this value and that saving replaced it.
    QSettings(QStringLiteral("hotelsim"), QStringLiteral("hotelsim"))
        .setValue(QStringLiteral("results/exportFolder"), QString::fromStdString(exports));
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    const std::string slides = market.scratch.makeDirectory("slides");
    // The path is absolute and leads out of the folder in which the dialog opens. It has no
    // ending, so the dialog's chosen kind has to supply one.
    const QString typed = QString::fromStdString(slides + "/mine");
    QString offered;
    QString folder;
    {
        ModalScript script({[&](QWidget* box) {
            auto* dialog = qobject_cast<QFileDialog*>(box);
            ASSERT_NE(dialog, nullptr);
            // The name offered is read before another file is selected, since selecting replaces
            // it.
            offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            folder = dialog->directory().absolutePath();
            dialog->selectFile(typed);
            static_cast<QDialog*>(dialog)->accept();
        }});
        Watchdog watchdog;
        PartsOf(*window).saveChartButton->click();
    }

    // The name is made of the market, the round and the figure. The slash of "profit/loss" becomes
    // a hyphen, as a slash in a file name would be taken for a folder.
    EXPECT_EQ(offered, QStringLiteral("bay-round-2-profit-loss.png"));
    EXPECT_EQ(folder.toStdString(), exports);
    // A name typed without an ending gets the chosen kind's.
    EXPECT_FALSE(QImage(typed + QStringLiteral(".png")).isNull());
    EXPECT_EQ(PartsOf(*window).statusLine->text().toStdString(), "Saved mine.png in " + slides + ".");

    // The picture's folder is kept for the next window and its next file.
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    {
        // The dialog is opened for its folder alone and then cancelled, so this step writes no
        // file.
        ModalScript script({[&](QWidget* box) {
            folder = qobject_cast<QFileDialog*>(box)->directory().absolutePath();
            static_cast<QDialog*>(box)->reject();
        }});
        Watchdog watchdog;
        PartsOf(*window).exportButton->click();
    }
    EXPECT_EQ(folder.toStdString(), slides);
}

// Opens the projector view from the window, compares its standings with figures.csv, walks through
// the commands with the keyboard and closes it with Escape. The figure chosen in the window
// decides what the view's chart shows.
TEST_F(ResultsWindowTest, ShowsTheStandingsToTheClassFullScreen)
{
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    window->show();
    PartsOf(*window).figureBox->setCurrentText(QStringLiteral("Guests"));
    EXPECT_EQ(PartsOf(*window).projectorButton->text(), QStringLiteral("Show to the class"));
    PartsOf(*window).projectorButton->click();
    // A QPointer turns null when the view is deleted. The last checks depend on that, as a plain
    // pointer would go on holding the address of a view that is gone.
    QPointer<ProjectorView> view = window->projector();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isFullScreen());
    EXPECT_EQ(PartsOf(*view).title->textFormat(), Qt::PlainText);
    EXPECT_EQ(PartsOf(*view).title->text(), QStringLiteral("Market bay, round 2"));
    EXPECT_EQ(PartsOf(*view).chart->data().title, QStringLiteral("Guests"));

    // Best profit/loss first.
    auto last = Figures(market.commandFolder(3));
    // The sort is stable, so firms with the same profit stay in the order of the file, which is
    // that of their numbers.
    std::stable_sort(last.begin(), last.end(), [](const auto& a, const auto& b) {
        return std::stoll(a.at("profit/loss")) > std::stoll(b.at("profit/loss"));
    });
    // The standings come back with their headings as the first row, where the column of the rank
    // has none. The rows of the firms therefore start at index 1.
    QVector<QStringList> expected{{QString(), QStringLiteral("Firm"), QStringLiteral("Profit/loss"),
                                   QStringLiteral("Total revenue"), QStringLiteral("Share"), QStringLiteral("Guests")}};
    for (std::size_t i = 0; i < last.size(); ++i) {
        auto grouped = [&](const char* column) {
            return QString::fromStdString(GroupedInteger(std::stoll(last[i].at(column))));
        };
        // Firms with the same profit/loss share the better rank.
        const auto better = std::count_if(last.begin(), last.end(), [&](const auto& other) {
            return std::stoll(other.at("profit/loss")) > std::stoll(last[i].at("profit/loss"));
        });
        // The rank is one more than the number of firms that did better. Profits of 900, 500 and
        // 500 give "1.", "2." and "2.", where counting the rows would call the last one third.
        expected << QStringList{
            QStringLiteral("%1.").arg(better + 1), QStringLiteral("Firm ") + QString::fromStdString(last[i].at("firm")),
            grouped("profit/loss"), grouped("total revenue"),
            // The game's whole percent, as recorded.
            QString::fromStdString(last[i].at("share percent")) + QStringLiteral("%"), grouped("guests")};
    }
    EXPECT_EQ(view->standings(), expected);

    struct Step {
        int key;
        QString title;
    };
    // Left goes back a command and Right goes forward, and at either end another press changes
    // nothing: the initialization and round 2 each appear twice in a row. Page Up does the same as
    // Left.
    const Step steps[] = {
        {Qt::Key_Left, QStringLiteral("Market bay, round 1")},
        {Qt::Key_Left, QStringLiteral("Market bay, initialization")},
        {Qt::Key_Left, QStringLiteral("Market bay, initialization")},
        {Qt::Key_Right, QStringLiteral("Market bay, round 1")},
        {Qt::Key_Right, QStringLiteral("Market bay, round 2")},
        {Qt::Key_Right, QStringLiteral("Market bay, round 2")},
        {Qt::Key_PageUp, QStringLiteral("Market bay, round 1")},
    };
    // Each step starts from where the one before it stopped, so the order of the list matters. The
    // title of the window is compared too, as it has to follow the line shown on the screen.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.title.toStdString());
        PressKey(view, step.key);
        EXPECT_EQ(PartsOf(*view).title->text(), step.title);
        EXPECT_EQ(view->windowTitle(), step.title);
    }
    // The steps ended at round 1, so one more brings the view to the initialization.
    PressKey(view, Qt::Key_Left);
    // The initialization has no round's figures yet: its table is the
    // opening balance, and the chart says when its figure begins.
    EXPECT_EQ(PartsOf(*view).chart->data().emptyText, QStringLiteral("No guests before round 1."));
    // Four rows are the headings and three firms. The count is asserted because the next lines
    // index into the rows.
    ASSERT_EQ(view->standings().size(), 4);
    EXPECT_EQ(view->standings()[0][3], QStringLiteral("Cash and bank"));
    // The first cell, which holds the rank in a round, is empty here.
    EXPECT_EQ(view->standings()[1],
              (QStringList{QString(), QStringLiteral("Firm 1"), QStringLiteral("5,000,000"), QStringLiteral("200,000"),
                           QStringLiteral("5,500,000"), QStringLiteral("5,000,000")}));

    PressKey(view, Qt::Key_Escape);
    // After Escape the view may be deleted already or merely hidden, and both count as closed. The
    // pointer has to be tested first for that reason.
    EXPECT_FALSE(view && view->isVisible());
    // A widget that deletes itself on closing is removed by an event posted for later. Sending the
    // events of that kind now makes the deletion happen here, so that the two checks after it do
    // not depend on when the event loop next runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
    // The window has to forget the view once it is gone, or the next caller would get a pointer to
    // a deleted one.
    EXPECT_EQ(window->projector(), nullptr);
}

// A class of ten firms after five rounds.
class TenFirmsTest : public ::testing::Test {
protected:
    // The settings folder is a new one for each test, so the window has no stored geometry and
    // opens at the size it asks for. That size is what the test below is about.
    void SetUp() override
    {
        // No size or place kept by an earlier window.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsFolder));
        ASSERT_EQ(market.play("coast", 10, 5), "");
    }

    // The market must be declared before the settings folder, which is made inside its scratch
    // directory.
    RecordedMarket market;
    std::string settingsFolder = market.scratch.makeDirectory("config");
    QtOperator op{QStringLiteral("hotelsim")};
};

// Fills the charts with the ten firms and five rounds of this fixture, where names and numbers are
// most likely to collide. It checks that no label overlaps another, that none is left out, and
// that the legend has its own space.
TEST_F(TenFirmsTest, EveryLabelAndTheLegendFitAtTheDefaultSize)
{
    ResultsWindow window(market.record(), market.state, op);
    window.show();
    QApplication::processEvents();
    // On a laptop's screen, as the tests' platform gives it, the window opens
    // at the size it asks for, frame and all on the screen.
    ASSERT_EQ(window.screen()->size(), QSize(1366, 768));
    // The checks on the labels hold for the default size. On a screen too small for it the window
    // would open smaller, so the size is asserted first and the test stops here if it is not the
    // one meant.
    ASSERT_EQ(window.size(), window.sizeHint());
    ASSERT_TRUE(window.screen()->availableGeometry().contains(window.frameGeometry()));

    for (FigureChart* chart : {PartsOf(window).barChart, PartsOf(window).lineChart}) {
        SCOPED_TRACE(chart->data().title.toStdString());
        const ChartLayout layout = chart->chartLayout();
        // A chart that was not drawn has no labels that could overlap and would pass the next
        // check for the wrong reason.
        ASSERT_TRUE(layout.drawn);
        ExpectTextsApart(*chart);
        // With fewer ticks the labels would easily stay apart, so leaving most of them out must
        // not be the way to make them fit.
        EXPECT_GE(TextsOf(layout, PlacedText::Role::ValueTick).size(), 3);
    }
    // Each bar is named, "Firm 10" too.
    QStringList firms;
    for (int firm = 1; firm <= 10; ++firm)
        firms << QStringLiteral("Firm %1").arg(firm);
    // The full list is compared, so a name that was dropped or shortened to fit fails the test
    // just as one too many would.
    EXPECT_EQ(TextsOf(PartsOf(window).barChart->chartLayout(), PlacedText::Role::CategoryLabel), firms);

    // Each round is named, and the legend lists every firm inside the chart,
    // clear of the plot.
    const ChartLayout lines = PartsOf(window).lineChart->chartLayout();
    EXPECT_EQ(TextsOf(lines, PlacedText::Role::CategoryLabel),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5")}));
    EXPECT_EQ(TextsOf(lines, PlacedText::Role::Legend), firms);
    EXPECT_TRUE(QRectF(PartsOf(window).lineChart->rect()).contains(lines.legendBox));
    // The box of the whole legend is checked here, which also covers the space between its
    // entries.
    EXPECT_FALSE(lines.legendBox.intersects(lines.plot));
    // Ten firms over five rounds give 50 points, so no round of any firm is missing from the
    // lines.
    EXPECT_EQ(lines.points.size(), 50);
}

// Checks choose, which takes the name of a market and, if wanted, a round, and returns a message
// when the record does not hold them.
TEST_F(ResultsWindowTest, ShowsTheMarketAndRoundTheCommandLineNames)
{
    // The newer market makes the window open on west. The change to bay is then the work of choose
    // and not what the window would have shown anyway.
    ASSERT_EQ(market.initialize("west", 2), "");
    window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
    ASSERT_TRUE(PartsOf(*window).marketBox->currentText().startsWith(QStringLiteral("west  (")));

    EXPECT_EQ(window->choose(std::string("bay"), 1), std::nullopt);
    EXPECT_TRUE(PartsOf(*window).marketBox->currentText().startsWith(QStringLiteral("bay  (")));
    // Row 0 is the initialization, so here the number of a round is also its row.
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 1);
    EXPECT_TRUE(PartsOf(*window).heading->text().startsWith(QStringLiteral("Market bay, round 1, ")));

    // The two failures are told apart: a market that exists but lacks the round, and a name that
    // is not in the record at all. The second call gives no round, so its message can speak of the
    // name alone.
    EXPECT_EQ(window->choose(std::string("bay"), 7), "The record of market 'bay' holds no round 7.");
    EXPECT_EQ(window->choose(std::string("north"), std::nullopt), "The record holds no market named 'north'");
}

} // namespace

// The results window for a keyboard and a screen reader, read through Qt's
// accessibility interface: every control named, the table with its caption,
// the charts as charts; Tab leaves the table and the arrows move inside it;
// the column menu and the sorting from the keyboard; each chart's values as a
// table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>

#include "app/charts/chart_description.h"
#include "app/charts/chart_table.h"
#include "app/charts/figure_chart.h"
#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "tests/app/league_table_checks.h"
#include "tests/app/modal_script.h"
#include "tests/app/results_probe.h"
#include "tests/support/recorded_market.h"

namespace {

// The interface a screen reader reads for the part.
QAccessibleInterface* Read(QWidget* part)
{
    return QAccessible::queryAccessibleInterface(part);
}

class ResultsAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsFolder));
        ASSERT_EQ(market.play("bay", 3, 2), "");
        window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
        window->show();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }

    const auto& parts() const { return PartsOf(*window); }

    // The menu that is open, and its entries.
    static QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    static QStringList entries(QMenu* menu)
    {
        QStringList texts;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        return texts;
    }

    RecordedMarket market;
    std::string settingsFolder = market.scratch.makeDirectory("config");
    QtOperator op{QStringLiteral("hotelsim")};
    std::unique_ptr<ResultsWindow> window;
};

TEST_F(ResultsAccessTest, EveryControlIsNamedAndTheChartsReadAsCharts)
{
    struct Case {
        QWidget* part;
        QAccessible::Role role;
        QString name;
    };
    // A box's name is its text, as Qt gives it on Linux; its label is its
    // own, by the relation a screen reader follows.
    for (const auto& [box, label] : {std::pair{parts().marketBox, QStringLiteral("Market")},
                                     std::pair{parts().figureBox, QStringLiteral("Chart:")}}) {
        SCOPED_TRACE(label.toStdString());
        QAccessibleInterface* read = Read(box);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), QAccessible::ComboBox);
        const auto labelled = read->relations(QAccessible::Label);
        ASSERT_EQ(labelled.size(), 1);
        EXPECT_EQ(labelled.front().first->text(QAccessible::Name), label);
    }
    const Case cases[] = {
        {parts().commandList, QAccessible::List, QStringLiteral("Rounds")},
        {parts().table, QAccessible::Table, QStringLiteral("Firms ranked by profit/loss")},
        {parts().barChart, QAccessible::Chart, QStringLiteral("Profit/loss by firm, round 2")},
        {parts().lineChart, QAccessible::Chart, QStringLiteral("Profit/loss over the rounds")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QAccessibleInterface* read = Read(c.part);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->role(), c.role);
        EXPECT_EQ(read->text(QAccessible::Name), c.name);
    }
    // The table's caption: which market and round it ranks.
    EXPECT_EQ(Read(parts().table)->text(QAccessible::Description), parts().heading->text());
    EXPECT_TRUE(parts().heading->text().startsWith(QStringLiteral("Market bay, round 2, ")));
    // A chart in words: its title and each value as its tooltip reads.
    EXPECT_EQ(Read(parts().barChart)->text(QAccessible::Description), ChartDescription(parts().barChart->data()));

    // Whatever Tab can reach has a name.
    for (QWidget* part : window->findChildren<QWidget*>()) {
        if (!part->isVisible() || !(part->focusPolicy() & Qt::TabFocus))
            continue;
        SCOPED_TRACE(part->metaObject()->className());
        EXPECT_FALSE(Read(part)->text(QAccessible::Name).isEmpty());
    }
}

TEST_F(ResultsAccessTest, TabLeavesTheTableAndTheArrowsMoveInside)
{
    parts().table->setFocus();
    parts().table->setCurrentCell(0, 0);
    PressKey(window.get(), Qt::Key_Down);
    PressKey(window.get(), Qt::Key_Right);
    EXPECT_EQ(parts().table->currentRow(), 1);
    EXPECT_EQ(parts().table->currentColumn(), 1);
    EXPECT_EQ(QApplication::focusWidget(), parts().table);

    PressKey(window.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), parts().figureBox);
    PressKey(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), parts().table);
    PressKey(window.get(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), parts().commandList);
}

TEST_F(ResultsAccessTest, TheColumnMenuAndTheSortingFromTheKeyboard)
{
    const int guests = ColumnOf(*parts().table, QStringLiteral("guests"));
    ASSERT_GE(guests, 0);
    parts().table->setFocus();
    parts().table->setCurrentCell(0, guests);

    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"the Menu key", [&] { PressKey(window.get(), Qt::Key_Menu); }},
        {"Shift+F10", [&] { PressKey(window.get(), Qt::Key_F10, Qt::ShiftModifier); }},
        {"the platform's keyboard menu event",
         [&] {
             QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                     parts().table->mapToGlobal(QPoint(0, 0)));
             QApplication::sendEvent(parts().table, &event);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        QMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        const QStringList texts = entries(menu);
        ASSERT_GE(texts.size(), 3);
        EXPECT_EQ(texts.mid(0, 3),
                  (QStringList{QStringLiteral("Sort by guests, highest first"),
                               QStringLiteral("Sort by guests, lowest first"), QStringLiteral("rank")}));
        // At the column's title (and below it where the screen has room).
        QHeaderView* header = parts().table->horizontalHeader();
        EXPECT_EQ(menu->pos().x(),
                  header->viewport()->mapToGlobal(QPoint(header->sectionViewportPosition(guests), 0)).x());
        menu->close();
    }

    // Chosen from the keyboard: the second entry.
    PressKey(window.get(), Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    PressKey(menu, Qt::Key_Down);
    PressKey(menu, Qt::Key_Down);
    PressKey(menu, Qt::Key_Return);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(parts().table->horizontalHeader()->sortIndicatorSection(), guests);
    EXPECT_EQ(parts().table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    std::vector<int> shown;
    for (int row = 0; row < parts().table->rowCount(); ++row)
        shown.push_back(parts().table->item(row, guests)->text().remove(QLatin1Char(',')).toInt());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(Read(parts().table)->text(QAccessible::Name), QStringLiteral("Firms by guests, lowest first"));

    // And back to the rank, in order.
    parts().table->setCurrentCell(0, 0);
    PressKey(window.get(), Qt::Key_Menu);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu).front(), QStringLiteral("Sort by rank, in order"));
    menu->actions().front()->trigger();
    menu->close();
    EXPECT_EQ(Read(parts().table)->text(QAccessible::Name), QStringLiteral("Firms ranked by profit/loss"));
}

// The cells of a table as a screen reader reads them: the titles of the
// columns, then a line per row, its title first.
QVector<QStringList> CellsRead(QWidget* table)
{
    // Without a screen reader Qt tells the cached cells of no change: read
    // afresh, as a screen reader that was told would.
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(Read(table)));
    QAccessibleTableInterface* cells = Read(table)->tableInterface();
    QVector<QStringList> read;
    if (cells == nullptr)
        return read;
    QStringList titles{QString()};
    for (int c = 0; c < cells->columnCount(); ++c) {
        const QList<QAccessibleInterface*> headers = cells->cellAt(0, c)->tableCellInterface()->columnHeaderCells();
        // Qt makes header cells anew on every call and leaves them to the
        // caller; the cache takes them over, and frees them with the rest.
        for (QAccessibleInterface* header : headers)
            QAccessible::uniqueId(header);
        titles << (headers.isEmpty() ? QString() : headers.front()->text(QAccessible::Name));
    }
    read << titles;
    for (int r = 0; r < cells->rowCount(); ++r) {
        const QList<QAccessibleInterface*> headers = cells->cellAt(r, 0)->tableCellInterface()->rowHeaderCells();
        for (QAccessibleInterface* header : headers)
            QAccessible::uniqueId(header);
        QStringList line{headers.isEmpty() ? QString() : headers.front()->text(QAccessible::Name)};
        for (int c = 0; c < cells->columnCount(); ++c)
            line << cells->cellAt(r, c)->text(QAccessible::Name);
        read << line;
    }
    return read;
}

// The values of a chart as its tooltips give them, a line per firm.
QVector<QStringList> ValuesOf(const ChartData& chart)
{
    QVector<QStringList> lines;
    for (const ChartSeries& series : chart.series) {
        QStringList line{series.name};
        for (const std::optional<ChartPoint>& point : series.points) {
            line << (point ? point->text : QString());
            if (point) {
                EXPECT_TRUE(point->tip.endsWith(QStringLiteral(": ") + point->text)) << point->tip.toStdString();
            }
        }
        lines << line;
    }
    return lines;
}

TEST_F(ResultsAccessTest, ShowsEachChartsValuesAsATable)
{
    EXPECT_EQ(parts().barPlace->currentWidget(), parts().barChart);
    parts().tableButton->click();
    EXPECT_EQ(parts().barPlace->currentWidget(), parts().barTable);
    EXPECT_EQ(parts().linePlace->currentWidget(), parts().lineTable);
    EXPECT_EQ(parts().tableButton->text(), QStringLiteral("Show as &charts"));

    for (int figure : {0, 2}) {
        SCOPED_TRACE(figure);
        parts().figureBox->setCurrentIndex(figure);
        const ChartData& bars = parts().barChart->data();
        const ChartData& lines = parts().lineChart->data();
        EXPECT_EQ(Read(parts().barTable)->role(), QAccessible::Table);
        EXPECT_EQ(Read(parts().barTable)->text(QAccessible::Name), bars.title);
        EXPECT_EQ(Read(parts().lineTable)->text(QAccessible::Name), lines.title);

        QVector<QStringList> barCells = CellsRead(parts().barTable);
        ASSERT_EQ(barCells.size(), 4);
        EXPECT_EQ(barCells.front(), (QStringList{QString(), bars.valueTitle}));
        EXPECT_EQ(barCells.mid(1), ValuesOf(bars));
        QVector<QStringList> lineCells = CellsRead(parts().lineTable);
        ASSERT_EQ(lineCells.size(), 4);
        EXPECT_EQ(lineCells.front(), (QStringList{QString(), QStringLiteral("Round 1"), QStringLiteral("Round 2")}));
        EXPECT_EQ(lineCells.mid(1), ValuesOf(lines));
        EXPECT_EQ(barCells[1][0], QStringLiteral("Firm 1"));
        EXPECT_FALSE(barCells[1][1].isEmpty());
    }

    // The initialization has no such figures: its table says so.
    parts().commandList->setCurrentRow(0);
    EXPECT_EQ(CellsRead(parts().barTable), (QVector<QStringList>{{QString(), parts().barChart->data().title},
                                                                 {QString(), parts().barChart->data().emptyText}}));
    EXPECT_TRUE(parts().barChart->data().emptyText.startsWith(QStringLiteral("No ")));
    parts().commandList->setCurrentRow(2);

    // Tab reaches the tables, from the button to the next control.
    parts().tableButton->setFocus();
    PressKey(window.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), parts().barTable);
    PressKey(window.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), parts().lineTable);
    PressKey(window.get(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), parts().saveChartButton);

    parts().tableButton->click();
    EXPECT_EQ(parts().barPlace->currentWidget(), parts().barChart);
    EXPECT_EQ(parts().tableButton->text(), QStringLiteral("Show as &table"));
}

} // namespace

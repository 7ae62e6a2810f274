#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

#include "app/charts/chart_builder.h"
#include "app/charts/chart_layout.h"
#include "app/charts/figure_chart.h"
#include "app/results/projector_view.h"
#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "tests/app/chart_checks.h"
#include "tests/app/modal_script.h"
#include "tests/app/results_probe.h"
#include "tests/support/recorded_market.h"

namespace {

// The screens of the classrooms: 4:3, 5:4, 16:10, 16:9 and 4K.
struct Screen {
    const char* kind;
    QSize size;
};
const Screen Screens[] = {
    {"4:3", {1024, 768}},  {"5:4", {1280, 1024}}, {"4:3", {1400, 1050}},  {"16:10", {1280, 800}},
    {"16:9", {1366, 768}}, {"16:9", {1280, 720}}, {"16:9", {1920, 1080}}, {"4K", {3840, 2160}},
};

// Where a part of the view lies in it.
QRect PlaceOf(const QWidget& part, const QWidget& view)
{
    return QRect(part.mapTo(&view, QPoint(0, 0)), part.size());
}

// A label shows its whole text: it is as large as the text asks.
void ExpectWholeLabel(const QLabel& label, const QWidget& view)
{
    SCOPED_TRACE(label.text().toStdString());
    EXPECT_TRUE(label.isVisible());
    EXPECT_TRUE(view.rect().contains(PlaceOf(label, view)));
    EXPECT_GE(label.width(), label.sizeHint().width());
    EXPECT_GE(label.height(), label.sizeHint().height());
}

// Every text of the chart lies inside it and clear of every other; the
// chart is drawn wherever it has a value.
void ExpectWholeChart(const FigureChart& chart)
{
    const ChartLayout layout = chart.chartLayout();
    EXPECT_EQ(layout.drawn, chart.data().hasPoints());
    ExpectTextsApart(chart);
    // The bars' firms or the empty text: what the chart has to say is there.
    bool said = false;
    for (const PlacedText& text : layout.texts)
        said = said || text.role == PlacedText::Role::CategoryLabel || text.role == PlacedText::Role::Empty;
    EXPECT_TRUE(said);
}

// Every title and cell of the table fits its column and line, and every line
// shows without scrolling.
void ExpectWholeTable(const QTableWidget& table)
{
    const QHeaderView* header = table.horizontalHeader();
    // The cells' own size hints, as the delegate and the style make them.
    const QAbstractItemView& view = table;
    EXPECT_GE(header->height(), header->sizeHint().height());
    int width = 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        SCOPED_TRACE(table.horizontalHeaderItem(c)->text().toStdString());
        EXPECT_GE(table.columnWidth(c), header->sectionSizeHint(c));
        EXPECT_GE(table.columnWidth(c), view.sizeHintForColumn(c));
        width += table.columnWidth(c);
    }
    EXPECT_LE(width, table.viewport()->width());
    const int last = table.rowCount() - 1;
    ASSERT_GE(last, 0);
    for (int r = 0; r <= last; ++r)
        EXPECT_GE(table.rowHeight(r), view.sizeHintForRow(r)) << "line " << r;
    EXPECT_LE(table.rowViewportPosition(last) + table.rowHeight(last), table.viewport()->height());
    EXPECT_EQ(table.rowViewportPosition(0), 0);
}

// The view fills the screen and no more, and shows the title, the table (where
// the page has figures) and the chart whole, none over another.
void ExpectWholeView(const ProjectorView& view, const QSize& screen, const QString& title)
{
    EXPECT_EQ(view.size(), screen);
    EXPECT_TRUE(view.minimumSize().width() <= screen.width() && view.minimumSize().height() <= screen.height());
    EXPECT_EQ(PartsOf(view).title->text(), title);
    ExpectWholeLabel(*PartsOf(view).title, view);
    ExpectWholeLabel(*PartsOf(view).hint, view);
    const QRect chart = PlaceOf(*PartsOf(view).chart, view);
    EXPECT_TRUE(PartsOf(view).chart->isVisible());
    EXPECT_TRUE(view.rect().contains(chart));
    // A quarter of the screen at least, for bars that read from the back.
    if (PartsOf(view).chart->data().hasPoints()) {
        EXPECT_GE(chart.width() * chart.height(), screen.width() * screen.height() / 4);
    }
    EXPECT_FALSE(chart.intersects(PlaceOf(*PartsOf(view).title, view)));
    EXPECT_FALSE(chart.intersects(PlaceOf(*PartsOf(view).hint, view)));
    ExpectWholeChart(*PartsOf(view).chart);
    if (PartsOf(view).table->isHidden())
        return;
    const QRect table = PlaceOf(*PartsOf(view).table, view);
    EXPECT_TRUE(view.rect().contains(table));
    for (const QWidget* other :
         {static_cast<const QWidget*>(PartsOf(view).title), static_cast<const QWidget*>(PartsOf(view).hint),
          static_cast<const QWidget*>(PartsOf(view).chart)})
        EXPECT_FALSE(table.intersects(PlaceOf(*other, view)));
    ExpectWholeTable(*PartsOf(view).table);
}

// A market played for some rounds, and the projector view that "Show to the
// class" opens on it, in a window of its own size rather than full screen.
struct ProjectedMarket {
    ProjectedMarket(int firms, int rounds)
    {
        EXPECT_EQ(market.initialize("bay", firms), "");
        for (int round = 0; round < rounds; ++round)
            EXPECT_EQ(market.playRound(), "");
        window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
        PartsOf(*window).projectorButton->click();
        view = window->projector();
        if (view)
            view->showNormal();
    }

    RecordedMarket market;
    QtOperator op{QStringLiteral("hotelsim")};
    std::unique_ptr<ResultsWindow> window;
    QPointer<ProjectorView> view;
};

// Every round of a small class and of a large one, on every screen.
class ProjectorViewTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(projected.view); }

    // A small class plays a little, a large one longer.
    int rounds() const { return GetParam() < 10 ? 2 : 5; }

    void showAt(const QSize& size) const
    {
        view->resize(size);
        QApplication::processEvents();
    }

    ProjectedMarket projected{GetParam(), rounds()};
    ProjectorView* view = projected.view;
};

TEST_P(ProjectorViewTest, FitsEveryScreenAtEveryRound)
{
    showAt(Screens[0].size);
    // Nothing is made or deleted while the view is resized or paged.
    const QList<QWidget*> parts = view->findChildren<QWidget*>();
    QList<QPointer<QWidget>> kept;
    for (QWidget* part : parts)
        kept << part;

    std::map<std::pair<int, int>, int> lastRoundType;
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(std::string(screen.kind) + " " + std::to_string(screen.size.width()) + "x" +
                     std::to_string(screen.size.height()));
        showAt(screen.size);
        PressKey(view, Qt::Key_Home);
        for (int round = 0; round <= rounds(); ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            const QString title = round == 0 ? QStringLiteral("Market bay, initialization")
                                             : QStringLiteral("Market bay, round %1").arg(round);
            ExpectWholeView(*view, screen.size, title);
            EXPECT_EQ(PartsOf(*view).table->rowCount(), GetParam());
            // Readable from the back of the room: a line of the table at least
            // a 40th of the screen's height.
            EXPECT_GE(PartsOf(*view).table->font().pixelSize(), screen.size.height() / 40);
            if (round == rounds())
                lastRoundType[{screen.size.width(), screen.size.height()}] = PartsOf(*view).table->font().pixelSize();
            PressKey(view, Qt::Key_Right);
        }
    }
    // A larger screen gets larger type.
    EXPECT_GT(lastRoundType.at({1920, 1080}), lastRoundType.at({1366, 768}));
    EXPECT_GT(lastRoundType.at({3840, 2160}), lastRoundType.at({1920, 1080}));

    EXPECT_EQ(view->findChildren<QWidget*>(), parts);
    for (const QPointer<QWidget>& part : kept)
        EXPECT_TRUE(part);
}

INSTANTIATE_TEST_SUITE_P(ThreeAndTenFirms, ProjectorViewTest, ::testing::Values(3, 10));

// Fewer firms get larger type on the same screen.
TEST(ProjectorTypeTest, FewerFirmsReadLarger)
{
    std::map<int, std::map<int, int>> type;
    for (int firms : {3, 10}) {
        ProjectedMarket projected(firms, 1);
        ASSERT_TRUE(projected.view);
        for (const Screen& screen : Screens) {
            projected.view->resize(screen.size);
            QApplication::processEvents();
            type[screen.size.width() * 10000 + screen.size.height()][firms] =
                PartsOf(*projected.view).table->font().pixelSize();
        }
        projected.view->close();
    }
    for (const auto& [screen, byFirms] : type)
        EXPECT_GT(byFirms.at(3), byFirms.at(10)) << screen;
}

// Pages the record could hold: a round that kept no figures, under a market
// name far longer than a class uses, and a round of amounts far beyond the
// game's.
QVector<ProjectorPage> UnusualPages(const QString& longTitle)
{
    ProjectorPage none;
    none.title = longTitle;
    none.chart = FirmBars(nullptr, ChartFigure::ProfitLoss, 3);
    ProjectorPage huge;
    huge.title = QStringLiteral("Market bay, round 4");
    huge.rows.emplace();
    for (int firm = 1; firm <= 10; ++firm) {
        LeagueRow row;
        row.firm = firm;
        row.amounts[ProfitKey] = -9'000'000'000'000'000'000 + firm;
        row.amounts[TotalRevenueKey] = 9'000'000'000'000'000'000 - firm;
        row.amounts[GuestsKey] = 2'000'000'000;
        row.share = "33.333333333333336";
        huge.rows->push_back(row);
    }
    huge.chart = FirmBars(&*huge.rows, ChartFigure::ProfitLoss, 4);
    return {none, huge};
}

TEST(ProjectorUnusualPagesTest, ARoundWithoutFiguresALongNameAndHugeAmountsStillFit)
{
    const QString longTitle =
        QStringLiteral("Market Hotel management, evening class of the second year, group B, round 3 (interrupted)");
    auto* view = new ProjectorView(UnusualPages(longTitle), 0);
    QPointer<ProjectorView> guard(view);
    view->show();
    for (const Screen& screen : Screens) {
        SCOPED_TRACE(std::to_string(screen.size.width()) + "x" + std::to_string(screen.size.height()));
        view->resize(screen.size);
        QApplication::processEvents();
        PressKey(view, Qt::Key_Home);
        // No figures: no table, and the chart says so in its place.
        EXPECT_TRUE(PartsOf(*view).table->isHidden());
        EXPECT_TRUE(view->standings().isEmpty());
        EXPECT_EQ(PartsOf(*view).chart->data().emptyText, QStringLiteral("No figures kept for round 3."));
        ExpectWholeView(*view, screen.size, longTitle);
        PressKey(view, Qt::Key_End);
        EXPECT_FALSE(PartsOf(*view).table->isHidden());
        ExpectWholeView(*view, screen.size, QStringLiteral("Market bay, round 4"));
    }
    view->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

// The interface a screen reader reads for the part.
QAccessibleInterface* Read(QWidget* part)
{
    return QAccessible::queryAccessibleInterface(part);
}

TEST(ProjectorAccessibilityTest, ReadsAsTitleTableAndChart)
{
    ProjectedMarket projected(3, 1);
    ProjectorView* view = projected.view;
    ASSERT_NE(view, nullptr);

    QAccessibleInterface* whole = Read(view);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->text(QAccessible::Name), QStringLiteral("Market bay, round 1"));
    QAccessibleInterface* title = Read(PartsOf(*view).title);
    QAccessibleInterface* table = Read(PartsOf(*view).table);
    QAccessibleInterface* chart = Read(PartsOf(*view).chart);
    ASSERT_TRUE(title && table && chart);
    // In this order.
    EXPECT_LT(whole->indexOfChild(title), whole->indexOfChild(table));
    EXPECT_LT(whole->indexOfChild(table), whole->indexOfChild(chart));

    EXPECT_EQ(title->role(), QAccessible::StaticText);
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Market bay, round 1"));

    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Firms ranked by profit/loss"));
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 3);
    EXPECT_EQ(cells->columnCount(), 6);
    const QVector<QStringList> standings = view->standings();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 6; ++c) {
            QAccessibleInterface* cell = cells->cellAt(r, c);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Name), standings[r + 1][c]);
            const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
            // Qt makes header cells anew on every call and leaves them to the
            // caller; the cache takes them over, and frees them with the rest.
            for (QAccessibleInterface* header : headers)
                QAccessible::uniqueId(header);
            ASSERT_EQ(headers.size(), 1);
            EXPECT_EQ(headers.front()->text(QAccessible::Name), standings[0][c]);
        }
    }

    // The chart in words: each firm's bar as its tooltip reads.
    EXPECT_EQ(chart->text(QAccessible::Name), QStringLiteral("Profit/loss"));
    QStringList bars;
    for (const ChartSeries& series : PartsOf(*view).chart->data().series)
        bars << series.points.front()->tip;
    ASSERT_EQ(bars.size(), 3);
    EXPECT_TRUE(bars.front().startsWith(QStringLiteral("Firm 1, round 1: ")));
    EXPECT_EQ(chart->text(QAccessible::Description),
              QStringLiteral("Profit/loss. ") + bars.join(QStringLiteral("; ")) + QStringLiteral("."));

    // The initialization: the opening balance, and a chart that says why it
    // has no bars.
    PressKey(view, Qt::Key_Home);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("Opening balance of the firms"));
    EXPECT_EQ(chart->text(QAccessible::Description), QStringLiteral("Profit/loss. No profit/loss before round 1."));
    view->close();
}

} // namespace

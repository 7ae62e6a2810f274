// The results window on the small screens it must fit, as the tests' platform
// gives them (tests/app/screens/small_screens.json): all ten firms of a
// market without scrolling and charts that read, inside the screen with the
// window's frame; its size and place kept; Escape and Ctrl+W close it, once
// a popup over it has taken its Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>

#include "app/charts/figure_chart.h"
#include "app/results/results_settings.h"
#include "app/results/results_window.h"
#include "app/results/window_fit.h"
#include "app/window/qt_operator.h"
#include "tests/app/chart_checks.h"
#include "tests/app/modal_script.h"
#include "tests/app/results_probe.h"
#include "tests/support/recorded_market.h"

namespace {

TEST(WindowFitTest, TheSizeAskedForWithinTheFreeAreaLessTheFrame)
{
    const QMargins openbox(1, 22, 1, 1);
    struct Case {
        const char* what;
        QSize wanted;
        QRect available;
        QRect fitted;
    };
    const Case cases[] = {
        {"room to spare: centred", {1220, 632}, {0, 0, 1366, 768}, {73, 78, 1220, 632}},
        {"a screen as high as the frame and the window", {1220, 745}, {0, 0, 1366, 768}, {73, 22, 1220, 745}},
        {"too wide", {1220, 632}, {0, 0, 1024, 768}, {1, 78, 1022, 632}},
        {"too wide and too high", {1220, 900}, {0, 0, 800, 600}, {1, 22, 798, 577}},
        // A panel at the top, and a second screen to the right.
        {"beside a panel", {1220, 632}, {1366, 28, 1280, 772}, {1396, 108, 1220, 632}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect fitted = FittedWindowGeometry(c.wanted, c.available, openbox);
        EXPECT_EQ(fitted, c.fitted);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(openbox)));
    }
}

class ResultsWindowFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsFolder));
        ASSERT_EQ(market.play("coast", 10, 5), "");
        ASSERT_EQ(QGuiApplication::screens().size(), 3);
    }

    static QScreen* screenNamed(const char* name)
    {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == QLatin1String(name))
                return screen;
        }
        ADD_FAILURE() << "no screen " << name;
        return QGuiApplication::primaryScreen();
    }

    // A window opened on the screen, as the operator sees it.
    std::unique_ptr<ResultsWindow> openOn(QScreen* screen)
    {
        auto window = std::make_unique<ResultsWindow>(market.record(), market.state, op);
        // Where a window manager puts a new window on that screen.
        window->move(screen->availableGeometry().topLeft());
        window->show();
        QApplication::processEvents();
        return window;
    }

    RecordedMarket market;
    std::string settingsFolder = market.scratch.makeDirectory("config");
    QtOperator op{QStringLiteral("hotelsim")};
};

TEST_F(ResultsWindowFitTest, ShowsTenFirmsAndReadableChartsOnEachSmallScreen)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        SCOPED_TRACE(screen->name().toStdString());
        // Where no place is kept yet.
        QSettings(SettingsOrganization, SettingsApplication).remove(WindowGeometryKey);
        std::unique_ptr<ResultsWindow> window = openOn(screen);
        EXPECT_EQ(window->screen(), screen);
        EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry()));

        LeagueTableView* table = PartsOf(*window).table;
        ASSERT_EQ(table->rowCount(), 10);
        EXPECT_FALSE(table->verticalScrollBar()->isVisible());
        EXPECT_LE(table->rowViewportPosition(9) + table->rowHeight(9), table->viewport()->height());
        // The default columns need no scrolling where the screen is as wide
        // as a laptop's.
        if (screen->size().width() >= 1280) {
            EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
            EXPECT_EQ(window->size(), window->sizeHint());
        }

        for (FigureChart* chart : {PartsOf(*window).barChart, PartsOf(*window).lineChart}) {
            SCOPED_TRACE(chart->data().title.toStdString());
            EXPECT_GE(chart->width(), FigureChart::LeastSize.width());
            EXPECT_GE(chart->height(), FigureChart::PreferredSize.height());
            const ChartLayout layout = chart->chartLayout();
            ASSERT_TRUE(layout.drawn);
            ExpectTextsApart(*chart);
        }
        // Five rounds of ten firms with their legend, and room for the lines.
        const ChartLayout lines = PartsOf(*window).lineChart->chartLayout();
        EXPECT_GE(lines.plot.width(), screen->size().width() >= 1280 ? 240 : 160);
        window->close();
    }
}

TEST_F(ResultsWindowFitTest, KeepsItsSizeAndPlace)
{
    QScreen* wide = screenNamed("wide");
    std::unique_ptr<ResultsWindow> window = openOn(wide);
    const QRect moved(wide->geometry().left() + 40, 50, 1100, 700);
    window->setGeometry(moved);
    QApplication::processEvents();
    window->close();
    window = openOn(screenNamed("laptop"));
    EXPECT_EQ(window->geometry(), moved);
    EXPECT_EQ(window->screen(), wide);

    // Ended with the window open, the program keeps its place too.
    const QRect again(wide->geometry().left() + 60, 40, 1000, 650);
    window->setGeometry(again);
    QApplication::processEvents();
    window.reset();
    window = openOn(screenNamed("laptop"));
    EXPECT_EQ(window->geometry(), again);
}

TEST_F(ResultsWindowFitTest, EscapeAndControlWCloseItAfterAPopupOverIt)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ResultsWindow> window = openOn(QGuiApplication::primaryScreen());
        QApplication::setActiveWindow(window.get());
        PartsOf(*window).table->setFocus();
        // The key goes through the shortcuts, as a key of the keyboard does.
        PressKey(window.get(), c.key, c.modifiers);
        EXPECT_FALSE(window->isVisible());
    }

    // The menu of the columns, then the list of figures: Escape closes each,
    // and only the next Escape the window.
    std::unique_ptr<ResultsWindow> window = openOn(QGuiApplication::primaryScreen());
    QApplication::setActiveWindow(window.get());
    PartsOf(*window).table->setFocus();
    PressKey(window.get(), Qt::Key_Menu);
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    PressKey(menu, Qt::Key_Escape);
    EXPECT_TRUE(menu.isNull() || !menu->isVisible());
    EXPECT_TRUE(window->isVisible());
    PartsOf(*window).figureBox->setFocus();
    PartsOf(*window).figureBox->showPopup();
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    PressKey(list, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    PressKey(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

} // namespace

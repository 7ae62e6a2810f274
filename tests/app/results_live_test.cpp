// The results window follows the record while it is open: rounds, a market and
// a finish done by another program show within a second, with the market,
// round and firm the instructor chose kept, unless the latest round was shown;
// "Finish round" follows a round in progress, one that stopped and one
// finished elsewhere.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>

#include "app/charts/figure_chart.h"
#include "app/results/results_window.h"
#include "app/window/qt_operator.h"
#include "game/files/owned_descriptor.h"
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/store/market_record.h"
#include "tests/app/modal_script.h"
#include "tests/app/results_probe.h"
#include "tests/app/run_program.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/stopped_round.h"

namespace {

// How long a change may take to show.
constexpr qint64 WithinMilliseconds = 1000;

class ResultsLiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settingsFolder));
        play("1\n\nbay\n3\n\n\n\n\n\n" + Round() + Round());
        window = std::make_unique<ResultsWindow>(MarketRecord(posix, root), state, op);
        window->show();
        QApplication::processEvents();
    }

    // The lines a round of three firms reads in the text mode.
    static std::string Round() { return "2\n\n\n\n\n\n\n\n\n"; }

    // Runs the commands in another program, the text mode on the same record
    // and disk, then ends it.
    void play(const std::string& commands) const
    {
        const ProgramOutcome outcome =
            RunProgram({QStringLiteral("--console"), QStringLiteral("--disk"), QString::fromStdString(disk)},
                       commands + "3\n\n", scratch.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        ASSERT_EQ(outcome.err, "");
    }

    // Waits for the window to show what is asked, as its own loop runs;
    // false where it did not within the second.
    static bool shownWithinASecond(const std::function<bool()>& shown)
    {
        QElapsedTimer clock;
        clock.start();
        while (!shown()) {
            if (clock.elapsed() > WithinMilliseconds)
                return false;
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    QStringList commands() const
    {
        QStringList captions;
        for (int row = 0; row < PartsOf(*window).commandList->count(); ++row)
            captions << PartsOf(*window).commandList->item(row)->text();
        return captions;
    }

    QString heading() const { return PartsOf(*window).heading->text(); }

    // The folder of the market's command, by its number.
    std::string commandFolder(int number)
    {
        const MarketRecord record(posix, root);
        for (const MarketEntry& market : record.markets()) {
            for (const CommandEntry& command : record.commands(market.folder)) {
                if (command.number == number)
                    return command.folder;
            }
        }
        return std::string();
    }

    ScratchDirectory scratch;
    std::string disk = scratch.makeDirectory("disk");
    std::string root = scratch.path() + "/.data/hotelsim";
    std::string settingsFolder = scratch.makeDirectory("config");
    PosixFileSystem posix;
    GameState state{posix, disk};
    QtOperator op{QStringLiteral("hotelsim")};
    std::unique_ptr<ResultsWindow> window;
};

TEST_F(ResultsLiveTest, ShowsWhatAnotherProgramPlaysAndKeepsWhatWasChosen)
{
    ASSERT_EQ(commands(), (QStringList{"Initialize", "Round 1", "Round 2"}));
    // An earlier round and a firm chosen: they stay.
    PartsOf(*window).commandList->setCurrentRow(1);
    PartsOf(*window).table->selectFirm(2);
    ASSERT_EQ(PartsOf(*window).table->selectedFirm(), 2);

    play(Round());
    EXPECT_TRUE(shownWithinASecond([&] { return commands().size() == 4; }));
    EXPECT_EQ(commands().back(), QStringLiteral("Round 3"));
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 1);
    EXPECT_TRUE(heading().startsWith(QStringLiteral("Market bay, round 1, "))) << heading().toStdString();
    EXPECT_EQ(PartsOf(*window).table->selectedFirm(), 2);
    // The lines stop at the round shown, whatever was played since.
    EXPECT_EQ(PartsOf(*window).lineChart->data().categories, QStringList{QStringLiteral("1")});

    // At the latest round, the window goes on to the next one.
    PartsOf(*window).commandList->setCurrentRow(3);
    PartsOf(*window).table->selectFirm(3);
    play(Round());
    EXPECT_TRUE(shownWithinASecond([&] { return PartsOf(*window).commandList->currentRow() == 4; }));
    EXPECT_EQ(commands().back(), QStringLiteral("Round 4"));
    EXPECT_TRUE(heading().startsWith(QStringLiteral("Market bay, round 4, "))) << heading().toStdString();
    EXPECT_EQ(PartsOf(*window).table->rowCount(), 3);
    EXPECT_EQ(PartsOf(*window).table->selectedFirm(), 3);
    EXPECT_EQ(PartsOf(*window).barChart->data().title, QStringLiteral("Profit/loss by firm, round 4"));
    EXPECT_EQ(PartsOf(*window).lineChart->data().categories.size(), 4);

    // And on to a market made meanwhile, at its initialization.
    play("1\n\nwest\n2\n\n\n\n\n");
    EXPECT_TRUE(shownWithinASecond(
        [&] { return PartsOf(*window).marketBox->currentText().startsWith(QStringLiteral("west  (")); }));
    EXPECT_EQ(PartsOf(*window).marketBox->count(), 2);
    EXPECT_EQ(commands(), QStringList{"Initialize"});
    EXPECT_TRUE(heading().startsWith(QStringLiteral("Market west, initialization, "))) << heading().toStdString();

    // Shown elsewhere, the window stays there.
    PartsOf(*window).marketBox->setCurrentIndex(1);
    play(Round());
    EXPECT_TRUE(shownWithinASecond([&] {
        return PartsOf(*window).marketBox->itemText(0).startsWith(QStringLiteral("west  (")) &&
               PartsOf(*window).marketBox->count() == 2;
    }));
    QApplication::processEvents();
    EXPECT_TRUE(PartsOf(*window).marketBox->currentText().startsWith(QStringLiteral("bay  (")));
    EXPECT_EQ(commands().size(), 5);
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 4);
}

TEST_F(ResultsLiveTest, FinishRoundFollowsARoundThatStoppedAndAFinishElsewhere)
{
    EXPECT_FALSE(PartsOf(*window).finishButton->isEnabled());
    // Still going in a program that holds the folder's lock, as one writing
    // it does, stopped after firm 1: nothing to finish yet.
    const std::string round = commandFolder(3);
    const MarketRecord record(posix, root);
    std::optional<OwnedDescriptor> writing = record.store().lockFolder(round);
    ASSERT_TRUE(writing.has_value());
    StopAfterFirstFirm(round, disk);
    EXPECT_TRUE(shownWithinASecond([&] { return commands().back() == QStringLiteral("Round 2 (in progress)"); }));
    EXPECT_FALSE(PartsOf(*window).finishButton->isEnabled());
    EXPECT_EQ(PartsOf(*window).finishButton->toolTip(),
              QStringLiteral("Round 2 of market 'bay' is in progress in a hotelsim now: it can be finished once it "
                             "has stopped."));
    // The program is stopped: the lock goes, and no file changes.
    writing.reset();
    EXPECT_TRUE(shownWithinASecond([&] { return PartsOf(*window).finishButton->isEnabled(); }));
    EXPECT_EQ(commands().back(), QStringLiteral("Round 2 (interrupted)"));
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 2);
    EXPECT_EQ(PartsOf(*window).table->rowCount(), 0);

    // Finished in a terminal.
    const ProgramOutcome finished =
        RunProgram({QStringLiteral("--finish"), QStringLiteral("--disk"), QString::fromStdString(disk)}, "\n\n\n\n",
                   scratch.path());
    ASSERT_EQ(finished.status, 0) << finished.err;
    EXPECT_TRUE(shownWithinASecond([&] { return !PartsOf(*window).finishButton->isEnabled(); }));
    EXPECT_EQ(commands().back(), QStringLiteral("Round 2"));
    EXPECT_EQ(PartsOf(*window).table->rowCount(), 3);
    EXPECT_EQ(PartsOf(*window).finishButton->toolTip(),
              QStringLiteral("Round 2 of market 'bay' is complete: there is nothing to finish."));
}

TEST_F(ResultsLiveTest, ABoxOfTheWindowKeepsWhatItWasOpenedForUntilItCloses)
{
    bool heldMeanwhile = false;
    ModalScript script({[&](QWidget* box) {
        // Where to save the CSV of round 2: a round played meanwhile waits.
        play(Round());
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 700)
            QApplication::processEvents();
        heldMeanwhile = commands().size() == 3 && PartsOf(*window).commandList->currentRow() == 2;
        box->close();
    }});
    Watchdog watchdog;
    PartsOf(*window).exportButton->click();
    EXPECT_TRUE(heldMeanwhile);
    EXPECT_TRUE(shownWithinASecond([&] { return PartsOf(*window).commandList->currentRow() == 3; }));
    EXPECT_EQ(commands().back(), QStringLiteral("Round 3"));
}

TEST_F(ResultsLiveTest, AWindowClosedFollowsNothingAndCatchesUpWhenShown)
{
    window->hide();
    play(Round());
    // Nothing is looked at while it is hidden.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 500)
        QApplication::processEvents();
    EXPECT_EQ(commands().size(), 3);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(commands().size(), 4);
    EXPECT_EQ(PartsOf(*window).commandList->currentRow(), 3);

    // The Results button brings an open window up to date at once.
    play(Round());
    window->refresh();
    EXPECT_EQ(commands().size(), 5);
}

} // namespace

// The window with the instructor's record: a record that cannot be written is
// told once, after the command's own boxes, its error box included; a name
// typed in the window is kept in UTF-8, shown as typed and found by it; a
// round the operator stopped is told as a notice that says how to finish it.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include <QComboBox>
#include <QLabel>
#include <QProcessEnvironment>

#include "app/results/results_window.h"
#include "app/window/main_window.h"
#include "app/window/qt_operator.h"
#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/posix_file_system.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "record/markets/market_status.h"
#include "record/recording/command_recorder.h"
#include "record/store/market_record.h"
#include "tests/app/main_window_probe.h"
#include "tests/app/modal_script.h"
#include "tests/app/results_probe.h"
#include "tests/app/run_program.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scratch_directory.h"

namespace {

// Two things fail in one command: the disk folder is missing and the record's folder cannot be
// made. The test checks the order in which the operator hears of them: the command's own error box
// first, then one notice about the record.
TEST(MainWindowRecord, TellsWhatWasNotKeptAfterTheErrorBox)
{
    ScratchDirectory scratch;
    // A plain file stands where the record's parent folder would be, so making anything below it
    // fails with "Not a directory", whatever rights the test runs with.
    WriteFileBytes(scratch.file("plain"), "");
    const std::string root = scratch.file("plain") + "/record";
    PosixFileSystem posix;
    RecordingFileSystem files(posix);
    GameState state(files, scratch.file("A"));
    SeedLogRandom random;
    CommandRecorder recorder(files, random, posix, root);
    QtOperator op(QStringLiteral("hotelsim"));
    TForm1 form(state, op, random, nullptr, &recorder);

    // The disk's folder is missing, so the parameters file, the first file
    // the command tries to write, fails.
    std::vector<std::string> seen;
    // The script must exist before the click: click() returns only once the last box is closed,
    // and the steps run from the script's timer while each box is open.
    ModalScript script({NoteAndOk(seen), NoteAndAnswer(seen, QStringLiteral("bay")),
                        NoteAndAnswer(seen, QStringLiteral("1")), NoteAndOk(seen), NoteAndOk(seen), NoteAndOk(seen)});
    Watchdog watchdog;
    PartsOf(form).Button1->click();

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] initialize the game",
                        "input [what market do you want to initialize?] name [market]",
                        "input [how many firms are there in this market?] number [number]",
                        "notice [hotelsim] please insert a disk with enough space",
                        "error [hotelsim] Invalid filename.",
                        "notice [hotelsim] This initialization was not kept in the instructor's record: cannot make "
                        "the folder " +
                            root + " (Not a directory).",
                    }));
    EXPECT_EQ(script.stepsTaken(), 6u);
}

// Follows one name from the input box to the disk's parameters file, the main window, a new
// results window and a separate run of the program.
TEST(MainWindowRecord, ANameTypedInTheWindowIsKeptInUtf8ShownAndFound)
{
    ScratchDirectory scratch;
    const std::string disk = scratch.makeDirectory("A");
    // The program started further down is told only XDG_DATA_HOME, which is the folder data, and
    // finds the record in hotelsim below it, so the recorder has to write there.
    const std::string root = scratch.file("data") + "/hotelsim";
    PosixFileSystem posix;
    RecordingFileSystem files(posix);
    GameState state(files, disk);
    SeedLogRandom random;
    CommandRecorder recorder(files, random, posix, root);
    QtOperator op(QStringLiteral("hotelsim"));
    const MarketRecord record(posix, root);
    ClassView view;
    // The window calls this later, and it holds record by reference, so record is declared before
    // the form and outlives it.
    view.marketLine = [&] { return MarketStatusLine(record, std::time(nullptr), WindowText); };
    TForm1 form(state, op, random, nullptr, &recorder, view);

    std::vector<std::string> seen;
    ModalScript script({NoteAndOk(seen), NoteAndAnswer(seen, QStringLiteral("Caf\u00e9")),
                        NoteAndAnswer(seen, QStringLiteral("1")), NoteAndOk(seen), NoteAndOk(seen), NoteAndOk(seen)});
    Watchdog watchdog;
    PartsOf(form).Button1->click();
    // Stops here if a box was missing, since all that follows reads what the finished command left
    // behind.
    ASSERT_EQ(script.stepsTaken(), 6u);

    // The bytes the text mode keeps when a UTF-8 terminal sends the name.
    EXPECT_EQ(ReadFileBytes(disk + "/parameters"), "Caf\xc3\xa9\r\n1\r\n");
    // Only the start is compared, because the line is also given the current time and its end may
    // vary with it.
    EXPECT_TRUE(PartsOf(form).marketStatus->text().startsWith(QStringLiteral("Caf\u00e9: initialized")))
        << PartsOf(form).marketStatus->text().toStdString();
    const ResultsWindow results(record, state, op);
    EXPECT_TRUE(PartsOf(results).marketBox->currentText().startsWith(QStringLiteral("Caf\u00e9  (")));
    EXPECT_TRUE(PartsOf(results).heading->text().startsWith(QStringLiteral("Market Caf\u00e9, initialization")))
        << PartsOf(results).heading->text().toStdString();

    QProcessEnvironment environment = NoDisplay();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(scratch.file("data")));
    // Fixes the child's character set, so that the name on its command line and the bytes it
    // prints do not depend on the locale of whoever runs the tests.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Round 0 is the initialization, as the heading expected below shows.
    const ProgramOutcome found =
        RunProgram({QStringLiteral("--results"), QStringLiteral("--console"), QStringLiteral("--market"),
                    QStringLiteral("Caf\u00e9"), QStringLiteral("--round"), QStringLiteral("0")},
                   "", scratch.path(), environment);
    EXPECT_EQ(found.err, "");
    EXPECT_TRUE(found.out.starts_with("Market Caf\xc3\xa9, initialization")) << found.out;
}

// Two sticks swapped between the notices; at firm 2's results firm 1's stick
// is still in, and the operator stops the round at the wait.
TEST(MainWindowRecord, AStoppedRoundIsANoticeThatSaysHowToFinishIt)
{
    ScratchDirectory scratch;
    PosixFileSystem posix;
    RecordingFileSystem files(posix);
    GameState state(files, scratch.file("A"));
    SeedLogRandom random;
    CommandRecorder recorder(files, random, posix, scratch.file("record"));
    FakeVolumes volumes;
    RemovableDrive drive(volumes, posix, "");
    // From here the game works on whichever stick volumes lists, so a step swaps disks by changing
    // that list.
    state.useDrive(drive);
    const std::string stick1 = scratch.makeDirectory("s1");
    const std::string stick2 = scratch.makeDirectory("s2");
    QtOperator op(QStringLiteral("hotelsim"));
    TForm1 form(state, op, random, nullptr, &recorder);

    std::vector<std::string> seen;
    // OK, with the stick that is then the only one in, where one is given.
    const auto okWith = [&](const std::string& stick) -> ModalScript::Step {
        // The stick is copied into the step, because okWith("") builds a temporary string that is
        // gone long before the step runs. volumes is held by reference, so that the change reaches
        // the drive.
        return [&, stick](QWidget* box) {
            if (!stick.empty()) {
                // The swap comes before the click on OK: the command goes on as soon as the box
                // closes and must then find the new stick.
                volumes.volumes.clear();
                volumes.plug(stick);
            }
            ClickOk(box);
        };
    };
    // Fifteen boxes: seven for the initialization and eight for the round. In the round stick 1
    // goes in, then stick 2, then stick 1 again, and it stays in when firm 2's disk is due, which
    // brings up the wait noted below.
    ModalScript script({
        okWith(""),
        [](QWidget* box) { Answer(box, QStringLiteral("bay")); },
        [](QWidget* box) { Answer(box, QStringLiteral("2")); },
        okWith(stick1),
        okWith(""),
        okWith(stick2),
        okWith(""),
        // The round.
        okWith(stick1),
        okWith(stick2),
        okWith(""),
        okWith(stick1),
        okWith(""),
        [&](QWidget* box) {
            seen.push_back(Summary(box));
            // Escape alone does not end the round: it leads to a further box, and the Stop button
            // there ends it.
            PressKey(box, Qt::Key_Escape);
        },
        [&](QWidget* box) { ClickButton(box, QStringLiteral("Stop")); },
        NoteAndOk(seen),
    });
    Watchdog watchdog;
    PartsOf(form).Button1->click();
    PartsOf(form).Button2->click();

    // Only the wait and the closing notice are noted; the other steps answer their boxes without
    // keeping the text.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] This disk holds firm 1 of market bay. Insert the disk of firm 2.",
                        "notice [hotelsim] Round 1 of bay stopped after firm 1: firm 2 keeps the initialization's "
                        "results. Finish it with Results > Finish round, or hotelsim --finish.",
                    }));
    EXPECT_EQ(script.stepsTaken(), 15u);
    EXPECT_EQ(ReadFileBytes(stick2 + "/firmfile"), "bay22");
    // Firm 2's results are still the opening balance, so the stopped round wrote nothing over
    // them, just as the notice tells the operator.
    EXPECT_EQ(ReadFileBytes(stick2 + "/resultfile2"), OpeningBalanceSection);
}

} // namespace

/*
 * Runs the real main window through its buttons and checks its fixed layout, the boxes it opens,
 * the status its event loop ends with and the two status lines below the buttons. The first tests
 * share a fixture whose window has no status callbacks; the later ones build their own window with
 * a ClassView, whose callbacks supply the lines' text. Where boxes are expected, a ModalScript is
 * set up before the click, since the click returns only after they are closed. The window keeps
 * references to the objects it is given, so these are declared before it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <vector>

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "app/window/main_window.h"
#include "app/window/qt_operator.h"
#include "game/drives/drive_status.h"
#include "game/files/posix_file_system.h"
#include "game/files/system_volumes.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "record/markets/market_status.h"
#include "record/store/market_record.h"
#include "tests/app/main_window_probe.h"
#include "tests/app/modal_script.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/recorded_market.h"
#include "tests/support/scratch_directory.h"

namespace {

// Each test gets a new fixture, so no disk, state or window carries over. The members stand in the
// order they need each other: state uses the file system and the scratch folder, and form uses
// state, op and random. Destruction runs the other way, so form goes before them.
class MainWindowTest : public ::testing::Test {
protected:
    ScratchDirectory scratch;
    PosixFileSystem fileSystem;
    // The disk directory does not exist until a test "inserts the disk".
    GameState state{fileSystem, scratch.file("A")};
    FixedSeedRandom random{1};
    QtOperator op{QStringLiteral("hotelsim")};
    TForm1 form{state, op, random};
    // The steps write here through a reference. As a member it outlives the scripts, which are
    // local to the test bodies.
    std::vector<std::string> seen;

    // Steps that note the box in seen and leave it.
    ModalScript::Step noteAndOk() { return NoteAndOk(seen); }
    ModalScript::Step noteAndAnswer(const QString& text) { return NoteAndAnswer(seen, text); }
    ModalScript::Step noteAndEscape() { return NoteAndEscape(seen); }
};

// The focusable widgets of the window in the order Tab visits them.
std::vector<QString> TabOrder(QWidget* window)
{
    // The focus chain is a ring, so the walk starts after the window and ends when it comes back
    // to it; the window itself is not listed.
    std::vector<QString> order;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        // The policy is a set of bits: StrongFocus contains TabFocus, so a bit test is needed, not
        // a comparison. isVisibleTo asks whether the widget would show with its window, so the
        // window itself need not be on screen.
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisibleTo(window))
            order.push_back(w->objectName());
    }
    return order;
}

TEST_F(MainWindowTest, IsBuiltFromTheFixedDescription)
{
    form.show();
    // Lets Qt deal with the events of showing the window before its geometry is read.
    QCoreApplication::processEvents();

    EXPECT_STREQ(form.metaObject()->className(), "TForm1");
    EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Hotel simulation Velm programme"));
    EXPECT_EQ(form.frameGeometry(), QRect(192, 107, 652, 492));
    // family() gives the name that was asked for, not the font the system puts in its place, so
    // this holds on machines without that font.
    EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_FALSE(form.font().bold());
    EXPECT_EQ(form.backgroundRole(), QPalette::Button);
    EXPECT_TRUE(form.autoFillBackground());
    EXPECT_EQ(form.layout(), nullptr);

    EXPECT_EQ(PartsOf(form).Label1->text(), QStringLiteral("Quillfen Games"));
    EXPECT_EQ(PartsOf(form).Label1->pos(), QPoint(64, 8));
    EXPECT_EQ(PartsOf(form).Label1->height(), 29);
    EXPECT_EQ(PartsOf(form).Label1->alignment(), Qt::AlignCenter);
    EXPECT_EQ(PartsOf(form).Label1->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(PartsOf(form).Label1->font().pixelSize(), 24);
    EXPECT_TRUE(PartsOf(form).Label1->font().bold());

    EXPECT_EQ(PartsOf(form).GroupBox1->title(), QStringLiteral("Please Click here"));
    EXPECT_EQ(PartsOf(form).GroupBox1->geometry(), QRect(88, 72, 289, 225));

    struct ButtonCase {
        QPushButton* button;
        const char* name;
        const char* caption;
        QRect geometry;
    };
    // These positions count from the group box, not the window: Button1 at (32, 24) in a box at
    // (88, 72) stands at (120, 96) in the window.
    const ButtonCase buttons[] = {
        {PartsOf(form).Button1, "Button1", "Initialize", QRect(32, 24, 225, 49)},
        {PartsOf(form).Button2, "Button2", "Read Students Disks", QRect(32, 88, 225, 49)},
        {PartsOf(form).Button3, "Button3", "End", QRect(32, 152, 225, 49)},
    };
    for (const ButtonCase& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.button->objectName(), QString::fromLatin1(b.name));
        EXPECT_EQ(b.button->text(), QString::fromLatin1(b.caption));
        EXPECT_EQ(b.button->parentWidget(), PartsOf(form).GroupBox1);
        EXPECT_EQ(b.button->geometry(), b.geometry);
        // No default button: Enter must not run a command the operator did not choose.
        EXPECT_FALSE(b.button->isDefault());
        EXPECT_FALSE(b.button->autoDefault());
    }
    // This window was built without a ClassView, so the results button is not among the Tab stops;
    // with one it comes fourth.
    EXPECT_EQ(TabOrder(&form), (std::vector<QString>{"Button1", "Button2", "Button3"}));

    // No layout manager: a bigger window leaves every control where it was.
    form.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(PartsOf(form).GroupBox1->geometry(), QRect(88, 72, 289, 225));
    EXPECT_EQ(PartsOf(form).Label1->pos(), QPoint(64, 8));
    EXPECT_EQ(PartsOf(form).Button3->geometry(), QRect(32, 152, 225, 49));
}

TEST_F(MainWindowTest, EndSaysGoodbyeThenEndsTheLoopWithStatusZero)
{
    form.show();
    // Starts with a value the notice must not have, so NoIcon at the end proves that the step ran
    // and read the box.
    QMessageBox::Icon icon = QMessageBox::Warning;
    ModalScript script({[&](QWidget* box) {
        seen.push_back(Summary(box));
        icon = qobject_cast<QMessageBox*>(box)->icon();
        ClickOk(box);
    }});
    Watchdog watchdog;
    // The click waits until exec() is running. The goodbye ends the event loop, and asking a loop
    // to end before it has started has no effect.
    QTimer::singleShot(0, PartsOf(form).Button3, &QPushButton::click);
    const int status = QApplication::exec();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"notice [hotelsim] see ya later aligator"}));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    // End leaves the disk alone: its folder has still not been made.
    EXPECT_FALSE(PathExists(scratch.file("A")));
}

TEST_F(MainWindowTest, TheCloseButtonEndsTheLoopAtOnceWithNoNotice)
{
    form.show();
    ModalScript script({}); // any box at all fails the test
    Watchdog watchdog;
    QTimer::singleShot(0, &form, &QWidget::close);
    const int status = QApplication::exec();
    // The watchdog would end the loop with 99, so 0 shows that the close itself ended it.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(script.stepsTaken(), 0u);
}

// Presses Button1 twice, with five boxes each time. The first run fails at the parameters file
// because the disk folder is missing; the fifth step makes the folder while the error box is open,
// so the second run succeeds in the same window.
TEST_F(MainWindowTest, AFailedCommandIsShownAndTheNextOneRuns)
{
    form.show();
    QString errorDetail;
    ModalScript script({
        noteAndOk(),
        noteAndAnswer(QStringLiteral("Bay")),
        noteAndAnswer(QStringLiteral("2")),
        noteAndOk(),
        // The error box; the operator then inserts the disk.
        [&](QWidget* box) {
            seen.push_back(Summary(box));
            // The error text is in two places, the box's informative text and a separate text
            // field for the path, and is joined here with a line feed for one comparison.
            if (auto* messageBox = qobject_cast<QMessageBox*>(box))
                errorDetail = messageBox->informativeText();
            if (auto* path = box->findChild<QTextEdit*>(QStringLiteral("errorPath")))
                errorDetail += QLatin1Char('\n') + path->toPlainText();
            scratch.makeDirectory("A");
            ClickOk(box);
        },
        noteAndOk(),
        noteAndEscape(),
        noteAndAnswer(QStringLiteral("0")),
        noteAndOk(),
        noteAndOk(),
    });
    Watchdog watchdog;

    PartsOf(form).Button1->click();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] initialize the game",
                        "input [what market do you want to initialize?] name [market]",
                        "input [how many firms are there in this market?] number [number]",
                        "notice [hotelsim] please insert a disk with enough space",
                        "error [hotelsim] Invalid filename.",
                    }));
    // The box says which file, and, on a line of its own, the folder it was
    // looked for in.
    EXPECT_EQ(errorDetail.toStdString(), "a:parameters is\n" + scratch.file("A/parameters"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(PartsOf(form).Button1->isEnabled());
    // The failed command must not leave the file open, since the next run uses the same state
    // object.
    EXPECT_FALSE(state.parametersFile.isOpen());

    // Only the notes are cleared. The script keeps its place, so the second click begins at its
    // sixth step.
    seen.clear();
    PartsOf(form).Button1->click();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] initialize the game",
                        "input [what market do you want to initialize?] name [market]",
                        "input [how many firms are there in this market?] number [number]",
                        "notice [hotelsim] please insert a disk with enough space",
                        "notice [hotelsim] Now press the button read students disk",
                    }));
    // Escape at the name left the default, "market", and the answer 0 became the count, each ended
    // by CR LF. With no firms, no firm's disk is asked for and the closing notice follows at once.
    EXPECT_EQ(ReadFileBytes(scratch.file("A/parameters")), "market\r\n0\r\n");
    EXPECT_EQ(script.stepsTaken(), 10u);
}

// The lines below the buttons follow the mount table and the record; the
// three buttons stay where they were designed.
TEST(MainWindowClassView, FollowsTheSticksAndTheRecord)
{
    ScratchDirectory scratch;
    PosixFileSystem posix;
    GameState state(posix, scratch.file("A"));
    FixedSeedRandom random(1);
    QtOperator op(QStringLiteral("hotelsim"));
    FakeVolumes volumes;
    const std::string stick = scratch.makeDirectory("FIRM2");
    WriteFileBytes(stick + "/firmfile", "Seaside32");
    // The callback returns this variable by its current value, so a new text here stands for a
    // changed record. The window shows it only after a refresh.
    std::string recorded = "Seaside: round 3 played 10:42";
    int opened = 0;
    ClassView view;
    view.marketLine = [&] { return recorded; };
    view.driveLine = [&] { return SticksStatusLine(volumes, posix, std::string()); };
    view.openResults = [&] { ++opened; };
    TForm1 form(state, op, random, nullptr, nullptr, view);
    form.show();
    QCoreApplication::processEvents();

    EXPECT_EQ(PartsOf(form).marketStatus->text(), QStringLiteral("Seaside: round 3 played 10:42"));
    // Plain text keeps a name with markup characters from being drawn as rich text, which a label
    // would otherwise detect by itself.
    EXPECT_EQ(PartsOf(form).marketStatus->textFormat(), Qt::PlainText);
    EXPECT_EQ(PartsOf(form).driveStatus->text(), QStringLiteral("drive a: no stick"));
    volumes.plug(stick, "FIRM2");
    // Refreshes the drive's line; the market's line is brought up to date by refreshStatus below.
    form.refreshDriveStatus();
    EXPECT_EQ(PartsOf(form).driveStatus->text(), QStringLiteral("drive a: FIRM2, firm 2 of Seaside"));
    recorded = "Seaside: round 4 stopped after firm 1";
    form.refreshStatus();
    EXPECT_EQ(PartsOf(form).marketStatus->text(), QStringLiteral("Seaside: round 4 stopped after firm 1"));

    PartsOf(form).resultsButton->click();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(PartsOf(form).resultsButton->autoDefault());
    EXPECT_EQ(TabOrder(&form), (std::vector<QString>{"Button1", "Button2", "Button3", "resultsButton"}));
    EXPECT_EQ(PartsOf(form).GroupBox1->geometry(), QRect(88, 72, 289, 225));
    // The group box ends at 72 + 225 = 297, so the status lines begin at or below that edge.
    EXPECT_GE(PartsOf(form).marketStatus->y(), 72 + 225);
}

// A stick's label and a market's name are their owners' texts: whatever they
// hold, each line stays one line in its place, cut short where it is long,
// and shows the program's own words in their order.
TEST(MainWindowClassView, HostileLabelsAndNamesKeepEachLineOneLine)
{
    RecordedMarket market;
    // U+202E in UTF-8, which makes the text after it run from right to left: "3 mrif" would then
    // read "firm 3".
    const std::string override = "\xe2\x80\xae";
    const std::string shalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    ASSERT_EQ(market.initialize("bay" + override + "\x1b[2J", 2), "");
    struct Case {
        const char* what;
        std::string label;
        QString shown; // the drive's line, where it fits
    };
    // Characters that break or reorder a line are shown byte by byte, so a line feed becomes \x0a
    // and U+202E becomes \xe2\x80\xae. Of an escape sequence only the ESC byte changes.
    // Right-to-left letters stay as they are, but between U+2068 and U+2069, so they cannot
    // reorder the words around them. The lone "b" is a literal of its own because the hex escape
    // before it would swallow it.
    const Case cases[] = {
        {"a line feed", "FIRM\n2\r", QStringLiteral("drive a: FIRM\\x0a2\\x0d, firm 2 of bay")},
        {"a right-to-left override", "FIRM2.exe" + override + "3 mrif",
         QStringLiteral("drive a: FIRM2.exe\\xe2\\x80\\xae3 mrif, firm 2 of bay")},
        {"an escape sequence", "\x1b[31mFIRM2", QStringLiteral("drive a: \\x1b[31mFIRM2, firm 2 of bay")},
        {"a right-to-left name", shalom,
         QStringLiteral("drive a: ") + QString::fromUtf8("\u2068" + shalom + "\u2069") +
             QStringLiteral(", firm 2 of bay")},
        {"a line separator",
         "a\xe2\x80\xa8"
         "b",
         QStringLiteral("drive a: a\\xe2\\x80\\xa8b, firm 2 of bay")},
        {"a long label", std::string(400, 'W'), QString()},
        {"a long right-to-left label",
         [&] {
             std::string label;
             // Sixty words of four letters and a blank make 300 characters, too long for the line,
             // so the cut falls inside the isolated name.
             for (int i = 0; i < 60; ++i)
                 label += shalom + " ";
             return label;
         }(),
         QString()},
    };
    ScratchDirectory scratch;
    PosixFileSystem posix;
    GameState state(posix, scratch.file("A"));
    FixedSeedRandom random(1);
    QtOperator op(QStringLiteral("hotelsim"));
    const std::string stick = scratch.makeDirectory("stick");
    WriteFileBytes(stick + "/firmfile", "bay22");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New volumes for each case, so that only the stick with this case's label is in.
        FakeVolumes volumes;
        volumes.plug(stick, c.label);
        const MarketRecord record = market.record();
        ClassView view;
        view.marketLine = [&] { return MarketStatusLine(record, std::time(nullptr), WindowText); };
        view.driveLine = [&] { return SticksStatusLine(volumes, posix, std::string(), WindowText); };
        TForm1 form(state, op, random, nullptr, nullptr, view);
        form.show();
        QCoreApplication::processEvents();

        for (QLabel* line : {PartsOf(form).marketStatus, PartsOf(form).driveStatus}) {
            const QString text = line->text();
            for (const QChar breaking : {QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029), QChar(0x202e)})
                EXPECT_FALSE(text.contains(breaking)) << text.toStdString();
            EXPECT_FALSE(line->wordWrap());
            // One line, however tall another script's font makes it.
            EXPECT_LT(line->sizeHint().height(), 2 * line->fontMetrics().lineSpacing());
            // The text itself must fit the label. It is shortened beforehand, not merely clipped
            // at the label's edge, where the end would vanish without a sign.
            EXPECT_LE(line->fontMetrics().horizontalAdvance(text), line->width()) << text.toStdString();
        }
        EXPECT_TRUE(
            PartsOf(form).marketStatus->text().startsWith(QStringLiteral("bay\\xe2\\x80\\xae\\x1b[2J: initialized")))
            << PartsOf(form).marketStatus->text().toStdString();
        // An empty shown marks the long labels: where they are cut depends on the font, so only
        // the closing ellipsis is checked.
        if (!c.shown.isEmpty())
            EXPECT_EQ(PartsOf(form).driveStatus->text(), c.shown);
        else
            EXPECT_TRUE(PartsOf(form).driveStatus->text().endsWith(QChar(0x2026)));
        // A cut never leaves the program's "..." inside a name's isolate.
        const QString drive = PartsOf(form).driveStatus->text();
        // Each opened isolate is closed again, even in a cut line. If one stayed open, the text
        // after it would be laid out as part of the name.
        EXPECT_EQ(drive.count(QChar(0x2068)), drive.count(QChar(0x2069))) << drive.toStdString();
        if (drive.contains(QChar(0x2068)) && drive.endsWith(QChar(0x2026))) {
            EXPECT_TRUE(drive.endsWith(QString(QChar(0x2069)) + QChar(0x2026))) << drive.toStdString();
        }
    }
}

// The drive's line follows a real mount and unmount at once, told by the
// mount table itself, in a private mount namespace of this test.
TEST(MainWindowClassView, AStickThatComesOrGoesShowsWithoutATimer)
{
    // A mount namespace needs rights that many machines and containers refuse, so the test is
    // skipped there. Where it is granted, the process stays in the new namespace after this test.
    if (::unshare(CLONE_NEWNS) != 0)
        GTEST_SKIP() << "a private mount namespace is refused here (unshare: " << std::strerror(errno) << ")";
    // The new namespace inherits how mounts are shared, so without this step the mounts made below
    // could spread to the rest of the system.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "mounts cannot be made private here (mount: " << std::strerror(errno) << ")";
    ScratchDirectory scratch;
    PosixFileSystem posix;
    GameState state(posix, scratch.file("A"));
    FixedSeedRandom random(1);
    QtOperator op(QStringLiteral("hotelsim"));
    SystemVolumes volumes;
    const std::string media = scratch.makeDirectory("media");
    const std::string mountPoint = scratch.makeDirectory("media/FIRM1");
    ClassView view;
    view.driveLine = [&] { return SticksStatusLine(volumes, posix, volumes.canonicalFolder(media)); };
    // The window gets a descriptor that tells of changes to the mount table. The test never calls
    // a refresh, so a new text can only come from the window's own watching.
    view.mountChanges = volumes.changeDescriptor();
    ASSERT_GE(view.mountChanges, 0);
    TForm1 form(state, op, random, nullptr, nullptr, view);
    form.show();
    // The folder FIRM1 exists already, but a folder where nothing is mounted is not a stick.
    EXPECT_EQ(PartsOf(form).driveStatus->text(), QStringLiteral("drive a: no stick"));

    // Runs the event loop for at most 50 turns of up to 20 ms, about a second, and stops early
    // once the text is there. It returns the last text, so a failed check shows what the line said
    // instead.
    auto waitFor = [&](const QString& text) {
        for (int i = 0; i < 50 && PartsOf(form).driveStatus->text() != text; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return PartsOf(form).driveStatus->text();
    };
    ASSERT_EQ(::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=1m"), 0) << std::strerror(errno);
    EXPECT_EQ(waitFor(QStringLiteral("drive a: FIRM1, no firm file")), QStringLiteral("drive a: FIRM1, no firm file"));
    // The file is on the mounted stick and goes away with it.
    WriteFileBytes(mountPoint + "/firmfile", "Seaside31");
    // The kernel refuses to unmount while a file there is open, so this also shows that reading
    // the stick for its line left nothing open.
    ASSERT_EQ(::umount(mountPoint.c_str()), 0);
    EXPECT_EQ(waitFor(QStringLiteral("drive a: no stick")), QStringLiteral("drive a: no stick"));
}

} // namespace

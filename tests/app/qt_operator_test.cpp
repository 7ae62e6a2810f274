/*
 * Opens real boxes through QtOperator and checks what they show and what the call returns:
 * notices, errors, text questions, disk waits and choices. A call under test blocks while its box
 * is open, so a ModalScript holding the steps is set up first, and its steps run inside that call.
 * A step copies what the box shows into the test's locals, captured by reference, and then acts on
 * the box, since the widget cannot be counted on once the call has returned. The checks follow
 * after the call. The later fixture tests put a RemovableDrive over in-memory files and fake
 * volumes behind the same boxes, so that the sticks, the drive's questions and the files written
 * are checked together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>
#include <QTextEdit>

#include "app/command_runner.h"
#include "app/window/qt_operator.h"
#include "app/window/wait_box.h"
#include "game/command_stopped.h"
#include "game/drive_session.h"
#include "game/drives/removable_drive.h"
#include "game/files/memory_file_system.h"
#include "game/initialization.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "tests/app/modal_script.h"
#include "tests/support/fake_volumes.h"

namespace {

// What a message box showed, read while it was open.
struct SeenMessageBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    // This and the next flag stay false for a box without a standard OK button, such as one that
    // offers Cancel alone.
    bool okIsDefault = false;
    bool okIsEscape = false;
    // Stays false when the text label is not found under its object name, so a test that expects
    // wrapping fails then too.
    bool wrapped = false;
    QPoint centreOffset; // from the centre of the screen
    QString informative;
    Qt::TextFormat informativeFormat = Qt::AutoText;
};

// Copies the box into plain values that outlive it. For a widget that is no message box it records
// a failure and returns the defaults; ADD_FAILURE does not leave the function, so the calling step
// goes on and can still close whatever box is open.
SeenMessageBox Inspect(QWidget* widget)
{
    SeenMessageBox seen;
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr) {
        ADD_FAILURE() << "not a message box: " << Summary(widget);
        return seen;
    }
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.format = box->textFormat();
    // A button's text may hold an ampersand that marks its shortcut letter. With it taken out,
    // "&OK" and "OK" compare equal, whatever the desktop's theme puts in.
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text().remove(QLatin1Char('&'));
    // Null when the box has no standard OK button. The two checks below test for that first:
    // otherwise a box with neither an OK nor a default button would compare null with null and
    // count as having OK for its default.
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    seen.okIsDefault = ok != nullptr && box->defaultButton() == ok;
    seen.okIsEscape = ok != nullptr && box->escapeButton() == ok;
    // The name is the one Qt itself gives to the label inside a message box. The class has no
    // accessor for that label, so its word wrap can only be read by searching the children.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        seen.wrapped = label->wordWrap();
    // The frame's geometry takes in the title bar and borders, and the available geometry leaves
    // out panels and docks. Both centres are whole pixels, so a centred box can still be off by
    // one when one size is odd and the other even; the tests therefore accept an offset of 1 in
    // either direction.
    seen.centreOffset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
    seen.informative = box->informativeText();
    // Qt makes this label when a box is given an informative text. For a box without one the
    // format stays AutoText, so a test must look at it only when it expects such a text.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        seen.informativeFormat = label->textFormat();
    return seen;
}

// The ways a notice can be left; each must dismiss it.
struct Dismissal {
    const char* name;
    // Has to bring the box to its end, because the call that opened it does not return before
    // that.
    std::function<void(QWidget*)> act;
};

// Covers the content of a plain notice in one go: title from the application, text untouched, no
// icon, and a single OK that both Enter and Escape reach because it is the default and the escape
// button at once.
TEST(QtOperatorNotice, ShowsTheTextUnderTheTitleWithNoIconAndOneOk)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        ClickOk(box);
    }});
    // The lone byte e9 is not valid UTF-8, yet it has to show as the letter U+00E9, whose code is
    // the same number. The markup has to show as typed, which is why the format is checked to be
    // plain text as well as the text itself.
    op.ShowNotice("I am initializing students firm 10 now <b>caf\xe9</b>");
    ASSERT_EQ(script.stepsTaken(), 1u);
    EXPECT_EQ(seen.title, QStringLiteral("hotelsim"));
    EXPECT_EQ(seen.text, QStringLiteral("I am initializing students firm 10 now <b>caf\u00e9</b>"));
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(seen.okIsDefault);
    EXPECT_TRUE(seen.okIsEscape);
    EXPECT_LE(std::abs(seen.centreOffset.x()), 1);
    EXPECT_LE(std::abs(seen.centreOffset.y()), 1);
}

TEST(QtOperatorNotice, EveryWayOutDismissesIt)
{
    const Dismissal ways[] = {
        {"OK", [](QWidget* box) { ClickOk(box); }},
        {"Enter", [](QWidget* box) { PressKey(box, Qt::Key_Return); }},
        {"Escape", [](QWidget* box) { PressKey(box, Qt::Key_Escape); }},
        {"close button", [](QWidget* box) { box->close(); }},
    };
    // Operator and script are made anew for every way out, so that one way cannot lean on what the
    // one before left behind.
    for (const Dismissal& way : ways) {
        SCOPED_TRACE(way.name);
        QtOperator op(QStringLiteral("Game"));
        ModalScript script({way.act});
        Watchdog watchdog;
        op.ShowNotice("please insert a disk with enough space");
        EXPECT_EQ(script.stepsTaken(), 1u);
        // The call has returned, but a box could still be left modal behind it and block the main
        // window; no active modal widget shows that none is.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(QtOperatorNotice, WrapsAWideText)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        ClickOk(box);
    }});
    std::string wide;
    // Forty times 11 characters make a line of 440, with a blank after every word where it can be
    // broken.
    for (int i = 0; i < 40; ++i)
        wide += "many words ";
    op.ShowNotice(wide);
    EXPECT_TRUE(seen.wrapped);
    EXPECT_LE(std::abs(seen.centreOffset.x()), 1);
}

// The error box with a text alone: the stop icon instead of none, and no informative text under
// the message. It is left by Escape here, which works because OK is its one button.
TEST(QtOperatorError, ShowsTheTextAsGivenWithTheStopIconAndOneOk)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        PressKey(box, Qt::Key_Escape);
    }});
    op.showError("'<x>' is not a valid integer value");
    ASSERT_EQ(script.stepsTaken(), 1u);
    EXPECT_EQ(seen.title, QStringLiteral("hotelsim"));
    EXPECT_EQ(seen.text, QStringLiteral("'<x>' is not a valid integer value"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_EQ(seen.informative, QString());
}

TEST(QtOperatorError, ShowsTheWholePathOnLinesOfItsOwn)
{
    // The path has 15 + 600 + 12 = 627 characters, and the 600 in the middle have neither a blank
    // nor a slash. A view that breaks lines between words alone could not fit it on the screen; it
    // has to break inside the name.
    const std::string longPath = "/media/teacher/" + std::string(600, 'x') + "/resultfile1";
    struct Case {
        const char* what;
        CommandError failure;
        QString lead;  // the informative line above the path
        QString shown; // the path as its view holds it
        bool oneLine;  // the box is wide enough for it on one line
    };
    // Builds the failure as a command would report it. Without a reason the last field stays
    // empty, and the path is then expected to stand alone, with no brackets after it.
    const auto error = [](std::string text, std::string name, std::string path, std::string why = {}) {
        CommandError failure;
        failure.text = std::move(text);
        failure.fileName = std::move(name);
        failure.path = std::move(path);
        failure.why = std::move(why);
        return failure;
    };
    // The expected texts follow two rules. The lead is the file's name and "is", or nothing when
    // there is no name. The shown path is followed by the reason in brackets if there is one: path
    // "/srv/class/firm3" with "a link, not a folder" gives "/srv/class/firm3 (a link, not a
    // folder)". The markup in the first path has to come through as plain characters.
    const Case cases[] = {
        {"a file of the game", error("File not found.", "a:resultfile1", "/media/teacher/FIRM-1/<b>resultfile1"),
         QStringLiteral("a:resultfile1 is"), QStringLiteral("/media/teacher/FIRM-1/<b>resultfile1"), true},
        {"a file of the record", error("Not a regular file.", "", "/home/t/.local/share/hotelsim/m/market.txt"),
         QString(), QStringLiteral("/home/t/.local/share/hotelsim/m/market.txt"), true},
        {"a number, with the system's words",
         error("I/O error 21.", "a:resultfile2", "/media/teacher/FIRM2/resultfile2", "Is a directory"),
         QStringLiteral("a:resultfile2 is"), QStringLiteral("/media/teacher/FIRM2/resultfile2 (Is a directory)"), true},
        {"a folder that is a link, with what stands there",
         error("No disk in drive a:.", "", "/srv/class/firm3", "a link, not a folder"), QString(),
         QStringLiteral("/srv/class/firm3 (a link, not a folder)"), true},
        // Wider than the screen: wrapped, never cut or shortened.
        {"a path wider than the screen", error("File not found.", "a:resultfile1", longPath),
         QStringLiteral("a:resultfile1 is"), QString::fromStdString(longPath), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenMessageBox seen;
        QString shown;
        bool selectable = false;
        bool readOnly = false;
        int lines = 0;
        int boxWidth = 0;
        int screenWidth = 0;
        int viewBottom = 0;
        int buttonsTop = 0;
        ModalScript script({[&](QWidget* box) {
            seen = Inspect(box);
            auto* view = box->findChild<QTextEdit*>(QStringLiteral("errorPath"));
            // A failed assertion here leaves this step, not the whole test. It stands before the
            // first use of the view because the search gives null when no child has that name.
            ASSERT_NE(view, nullptr);
            shown = view->toPlainText();
            selectable = (view->textInteractionFlags() & Qt::TextSelectableByMouse) != 0;
            readOnly = view->isReadOnly();
            // Whole-number division, so a frame or margin smaller than a line does not count as
            // one. With a line spacing of 17 pixels, a view 22 high counts as 1 line and one 51
            // high as 3.
            lines = view->height() / view->fontMetrics().lineSpacing();
            boxWidth = box->width();
            screenWidth = box->screen()->availableGeometry().width();
            // A widget's geometry is relative to its parent, so this number and the buttons' top
            // below can be compared only while the view and the button box lie in the same parent.
            viewBottom = view->geometry().bottom();
            buttonsTop = box->findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"))->geometry().top();
            ClickOk(box);
        }});
        op.showError(c.failure);
        ASSERT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(seen.text, QString::fromStdString(c.failure.text));
        EXPECT_EQ(seen.informative, c.lead);
        if (!c.lead.isEmpty()) {
            EXPECT_EQ(seen.informativeFormat, Qt::PlainText);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(selectable);
        EXPECT_TRUE(readOnly);
        // For the long path this is what forces the wrapping: a box that simply grew to hold 627
        // characters on one line would be wider than the screen.
        EXPECT_LE(boxWidth, screenWidth);
        // Every line of it shows, above the buttons.
        EXPECT_LE(viewBottom, buttonsTop);
        if (c.oneLine) {
            EXPECT_EQ(lines, 1);
        } else {
            EXPECT_GT(lines, 1);
        }
    }
}

// The form that takes a second text instead of a failure: that text is shown as given, in the
// informative label and not in a path view. Its markup must stay visible, so the label's format
// has to be plain, since an automatic one could take the tags for rich text.
TEST(QtOperatorError, ShowsWhichFileAsTheInformativeTextInPlainText)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        ClickOk(box);
    }});
    op.showError("File not found.", "a:parameters is /media/<b>teacher</b>/parameters");
    ASSERT_EQ(script.stepsTaken(), 1u);
    EXPECT_EQ(seen.text, QStringLiteral("File not found."));
    EXPECT_EQ(seen.informative, QStringLiteral("a:parameters is /media/<b>teacher</b>/parameters"));
    EXPECT_EQ(seen.informativeFormat, Qt::PlainText);
}

// What an input box showed when it opened.
struct SeenInputBox {
    QString caption;
    QString prompt;
    QString field;
    // Equal to the field's text when the whole default is selected, which is what lets the first
    // key typed replace it.
    QString selected;
    int maxLength = 0;
    QPoint centreOffset;
};

// Reads the box before anything is typed, so a step must call it ahead of its own action. The
// search takes the first label and the first line edit it meets, so a second label placed before
// the prompt would be read in its stead.
SeenInputBox InspectInput(QWidget* box)
{
    SeenInputBox seen;
    auto* field = box->findChild<QLineEdit*>();
    auto* prompt = box->findChild<QLabel*>();
    // All three are checked before any is used. On a failure the empty result is returned and the
    // step goes on to its action, so the box can still be left.
    if (qobject_cast<InputBox*>(box) == nullptr || field == nullptr || prompt == nullptr) {
        ADD_FAILURE() << "not an input box: " << Summary(box);
        return seen;
    }
    seen.caption = box->windowTitle();
    seen.prompt = prompt->text();
    seen.field = field->text();
    seen.selected = field->selectedText();
    seen.maxLength = field->maxLength();
    seen.centreOffset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
    return seen;
}

// Types the text key by key into the field that has the focus.
void Type(QWidget* box, const QString& text)
{
    // The keys go to whatever has the focus, not to the line edit looked up by type. This way the
    // tests also prove that the field has the focus when the box opens; if a button had it,
    // nothing would be typed.
    QWidget* target = box->focusWidget();
    ASSERT_NE(target, nullptr);
    for (QChar c : text) {
        // The key code is 0 and the text alone carries the letter, which is enough for a line edit
        // to insert it. Every UTF-16 unit gets an event of its own; the callers here type plain
        // ASCII, so no character is split in two.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

// One way to leave the question, with the exact bytes the call has to return for it.
struct AskCase {
    const char* name;
    std::function<void(QWidget*)> act;
    std::string result;
};

TEST(QtOperatorAskText, ReturnsWhatOkLeavesAndTheDefaultOtherwise)
{
    const std::string longAnswer(300, 'x');
    const AskCase cases[] = {
        {"OK on the default", [](QWidget* box) { ClickOk(box); }, "market"},
        {"Cancel",
         [](QWidget* box) {
             // Something is typed before the box is cancelled. If the call returned the field's
             // content instead of the default, the result would be "Bay" and not "market"; with an
             // untouched field the two could not be told apart.
             Type(box, "Bay");
             ClickButton(box, "Cancel");
         },
         "market"},
        {"Escape",
         [](QWidget* box) {
             Type(box, "Bay");
             PressKey(box, Qt::Key_Escape);
         },
         "market"},
        {"close button",
         [](QWidget* box) {
             Type(box, "Bay");
             box->close();
         },
         "market"},
        // The default is wholly selected, so typing replaces it.
        {"typed, then Enter",
         [](QWidget* box) {
             Type(box, "Bay");
             PressKey(box, Qt::Key_Return);
         },
         "Bay"},
        {"cleared field", [](QWidget* box) { Answer(box, ""); }, ""},
        {"blanks kept", [](QWidget* box) { Answer(box, "  Hotel  Bay "); }, "  Hotel  Bay "},
        // As a UTF-8 terminal sends them, letters beyond Latin-1 too.
        {"letters beyond ASCII, in UTF-8", [](QWidget* box) { Answer(box, QStringLiteral("Caf\u00e9 \u20ac")); },
         "Caf\xc3\xa9 \xe2\x82\xac"},
        {"300 typed",
         [&](QWidget* box) {
             // Typed key by key, so the field's own limit has to refuse the last 45 of the 300
             // keys.
             Type(box, QString::fromStdString(longAnswer));
             ClickOk(box);
         },
         std::string(255, 'x')},
        // 255 letters of two bytes each: 254 bytes, never half a letter.
        {"255 accented letters, cut between two of them",
         [](QWidget* box) { Answer(box, QString(255, QChar(0x00e9))); },
         [] {
             std::string cut;
             // The limit of 255 counts bytes of the result as well as letters in the field. 127
             // letters take 254 bytes; the 128th would need bytes 255 and 256, so it is dropped
             // whole and the result ends one byte short of the limit.
             for (int i = 0; i < 127; ++i)
                 cut += "\xc3\xa9";
             return cut;
         }()},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenInputBox seen;
        // The look comes before the action, because the action changes the field and then closes
        // the box.
        ModalScript script({[&](QWidget* box) {
            seen = InspectInput(box);
            c.act(box);
        }});
        Watchdog watchdog;
        const std::string result = op.AskText("what market do you want to initialize?", "name", "market");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(seen.caption, QStringLiteral("what market do you want to initialize?"));
        EXPECT_EQ(seen.prompt, QStringLiteral("name"));
        EXPECT_EQ(seen.field, QStringLiteral("market"));
        EXPECT_EQ(seen.selected, QStringLiteral("market"));
        EXPECT_EQ(seen.maxLength, 255);
        EXPECT_LE(std::abs(seen.centreOffset.x()), 1);
        EXPECT_LE(std::abs(seen.centreOffset.y()), 1);
    }
}

TEST(QtOperatorAskText, CancelReturnsTheDefaultByteForByte)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ModalScript script({[](QWidget* box) { PressKey(box, Qt::Key_Escape); }});
    // Holds what a trip through the field could change: blanks at both ends, markup, a control
    // character, and a byte that is not valid UTF-8. Shown as a letter and read back as UTF-8, e9
    // would become the two bytes c3 a9, so on Cancel the caller's own string has to be returned.
    const std::string odd = " caf\xe9 <i>\x01 ";
    EXPECT_EQ(op.AskText("caption", "prompt", odd), odd);
}

// What every box's frame looked like when it opened.
struct SeenFrame {
    Qt::WindowFlags flags;
    QString title;
    int width = 0;
    int screenWidth = 0;
};

// The values are given in the order of the struct's members, so a member added or moved there has
// to be matched here.
SeenFrame InspectFrame(QWidget* box)
{
    return {box->windowFlags(), box->windowTitle(), box->width(), box->screen()->availableGeometry().width()};
}

TEST(Boxes, AreDialogsWithACloseButtonOnlyAndShowTheirWholeTitle)
{
    // Meant to be wider than any screen, so that the tests also meet the case where the title
    // cannot be shown whole and the box must stop at the screen's width.
    const QString longTitle = QString(400, QLatin1Char('w'));
    struct Case {
        const char* name;
        QString applicationTitle;
        std::function<void(QtOperator&)> open;
        QString title;
    };
    // Covers the kinds of box the operator can open. A text question carries its caption as the
    // window title, so the title expected there is the question; the others carry the
    // application's title. The results of the calls are ignored, as the box is simply closed.
    const Case cases[] = {
        {"a notice under a short title", QStringLiteral("hotelsim"), [](QtOperator& op) { op.ShowNotice("x"); },
         QStringLiteral("hotelsim")},
        {"the error box", QStringLiteral("hotelsim"), [](QtOperator& op) { op.showError("x", "a:x is /x"); },
         QStringLiteral("hotelsim")},
        {"a yes/no question", QStringLiteral("hotelsim"), [](QtOperator& op) { op.Confirm("x", "Replace", "Keep it"); },
         QStringLiteral("hotelsim")},
        {"the firm count's question", QStringLiteral("hotelsim"),
         [](QtOperator& op) { op.AskText("how many firms are there in this market?", "number", "number"); },
         QStringLiteral("how many firms are there in this market?")},
        {"a question longer than the prompt needs", QStringLiteral("hotelsim"),
         [](QtOperator& op) { op.AskText("which name shall the market have when its firms see it?", "name", "m"); },
         QStringLiteral("which name shall the market have when its firms see it?")},
        {"a notice under a title longer than its text", QStringLiteral("the hotel business game, instructor's copy"),
         [](QtOperator& op) { op.ShowNotice("x"); }, QStringLiteral("the hotel business game, instructor's copy")},
        {"a notice under a title wider than the screen", longTitle, [](QtOperator& op) { op.ShowNotice("x"); },
         longTitle},
        {"a question wider than the screen", QStringLiteral("hotelsim"),
         [&](QtOperator& op) { op.AskText(longTitle.toStdString(), "p", "d"); }, longTitle},
        {"a wait with Cancel alone", QStringLiteral("hotelsim"),
         [](QtOperator& op) { op.WaitForDisk("Insert a disk.", false, "", [] { return false; }); },
         QStringLiteral("hotelsim")},
        {"a notice that can be cancelled", QStringLiteral("hotelsim"),
         [](QtOperator& op) { op.ShowNoticeWithCancel("x"); }, QStringLiteral("hotelsim")},
        {"the choice of a market", QStringLiteral("hotelsim"),
         [](QtOperator& op) {
             op.ChooseMarket("Which one?", {"a", "b"});
         },
         QStringLiteral("hotelsim")},
        {"the stop question", QStringLiteral("hotelsim"),
         [](QtOperator& op) { WaitBox::AskStop(op.applicationTitle(), QStringLiteral("Firm 1 is initialized.")); },
         QStringLiteral("hotelsim")},
        {"the choice of a disk", QStringLiteral("hotelsim"),
         [](QtOperator& op) {
             op.ChooseDisk("Which disk is drive a: for firm 2?", "", [] {
                 return std::vector<DiskOption>{{"A", "/a", "no firm file"}, {"B", "/b", "no firm file"}};
             });
         },
         QStringLiteral("hotelsim")},
    };
    // Title bars are drawn by the window manager, whose font the program does not know; the
    // application's font in bold stands for it in the width worked out below.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(c.applicationTitle);
        SeenFrame seen;
        ModalScript script({[&](QWidget* box) {
            seen = InspectFrame(box);
            // Closing works for message boxes, input boxes and choices alike, so one step serves
            // every case.
            box->close();
        }});
        Watchdog watchdog;
        c.open(op);
        ASSERT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(seen.title, c.title);
        // The flags hold the window's type and its hints in one value. The mask keeps the type
        // bits alone; comparing the whole value would fail on the hints checked below.
        EXPECT_EQ(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
        // Without the customize hint the window manager picks the buttons itself.
        EXPECT_TRUE(seen.flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(seen.flags.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(seen.flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
        // A message box may take the whole screen width, which its border
        // then slightly passes: that is the message box's own limit.
        EXPECT_LE(seen.width, seen.screenWidth);
        // The title in bold with room for an icon and the three buttons a
        // window manager may still draw (openbox draws iconify, maximize and
        // close on a dialog), or the screen's width when that is less.
        const int wanted = metrics.horizontalAdvance(c.title) + 6 * metrics.height();
        // With a title 300 pixels wide and a font 20 high, 300 + 6 * 20 = 420 are wanted. On a
        // screen 800 wide the cap is 720, so 420 holds; for a title 4000 wide the cap of 720 holds
        // instead.
        EXPECT_GE(seen.width, std::min(wanted, seen.screenWidth * 9 / 10)) << seen.width;
    }
}

// The wait has to notice the disk without any click: the step leaves the box open, and the
// condition passed to the call turns true while the box is showing.
TEST(QtOperatorWait, ClosesByItselfOnceTheDiskIsThere)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    bool inserted = false;
    // The box is shown; the operator inserts the disk and touches nothing.
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        // The condition below reads this same variable by reference, so setting it here is the
        // disk's arrival. The step returns with the box still open, and the wait has to close it.
        inserted = true;
    }});
    Watchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 3.", false, "", [&] { return inserted; }), DiskWaitEnd::Arrived);
    // Counts from before the box opens, so the two seconds cover showing it, the step, and the
    // time until the wait looks again.
    EXPECT_LE(clock.elapsed(), 2000);
    ASSERT_EQ(script.stepsTaken(), 1u);
    EXPECT_EQ(seen.title, QStringLiteral("hotelsim"));
    EXPECT_EQ(seen.text, QStringLiteral("Insert the disk of firm 3."));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Cancel")});
}

// The condition holds from the first time it is asked, so the call has to return before showing
// anything. The offer to use the present disk makes no difference to that.
TEST(QtOperatorWait, NoBoxWhenTheDiskIsThereAlready)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ModalScript script({});
    EXPECT_EQ(op.WaitForDisk("Insert a disk.", true, "", [] { return true; }), DiskWaitEnd::Arrived);
    EXPECT_EQ(script.stepsTaken(), 0u);
}

// The condition never turns true here, so the box can end by the operator's hand alone. The text
// for the stop question is empty, and Cancel therefore ends the wait without a second box.
TEST(QtOperatorWait, CancelOrUseThisDiskEndsIt)
{
    struct Case {
        const char* name;
        bool offerUse;
        std::function<void(QWidget*)> act;
        QStringList buttons;
        DiskWaitEnd end;
    };
    const Case cases[] = {
        {"Cancel",
         false,
         [](QWidget* box) { ClickButton(box, QStringLiteral("Cancel")); },
         {QStringLiteral("Cancel")},
         DiskWaitEnd::Cancelled},
        {"Escape",
         true,
         [](QWidget* box) { PressKey(box, Qt::Key_Escape); },
         {QStringLiteral("Use this disk"), QStringLiteral("Cancel")},
         DiskWaitEnd::Cancelled},
        {"the close button",
         true,
         [](QWidget* box) { box->close(); },
         {QStringLiteral("Use this disk"), QStringLiteral("Cancel")},
         DiskWaitEnd::Cancelled},
        {"Use this disk",
         true,
         [](QWidget* box) { ClickButton(box, QStringLiteral("Use this disk")); },
         {QStringLiteral("Use this disk"), QStringLiteral("Cancel")},
         DiskWaitEnd::UseThisDisk},
    };
    // The second argument decides whether "Use this disk" is there. The button list is compared in
    // every case, so the button showing up without the offer would fail as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenMessageBox seen;
        ModalScript script({[&](QWidget* box) {
            seen = Inspect(box);
            c.act(box);
        }});
        Watchdog watchdog;
        EXPECT_EQ(op.WaitForDisk("This disk holds firm 1 of market Bay. Insert the disk of firm 2.", c.offerUse, "",
                                 [] { return false; }),
                  c.end);
        EXPECT_EQ(seen.buttons, c.buttons);
    }
}

// The default and the escape button are both the refusal, so Enter, Escape and the close button
// answer no, and the other file is replaced on a click on the yes button alone.
TEST(QtOperatorConfirm, OnlyTheYesButtonIsYes)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        bool yes;
    };
    const Case cases[] = {
        {"Replace", [](QWidget* box) { ClickButton(box, QStringLiteral("Replace")); }, true},
        {"Keep it", [](QWidget* box) { ClickButton(box, QStringLiteral("Keep it")); }, false},
        {"Enter", [](QWidget* box) { PressKey(box, Qt::Key_Return); }, false},
        {"Escape", [](QWidget* box) { PressKey(box, Qt::Key_Escape); }, false},
        {"the close button", [](QWidget* box) { box->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenMessageBox seen;
        QString defaultButton;
        QString escapeButton;
        ModalScript script({[&](QWidget* box) {
            seen = Inspect(box);
            auto* message = qobject_cast<QMessageBox*>(box);
            defaultButton = message->defaultButton()->text();
            escapeButton = message->escapeButton()->text();
            c.act(box);
        }});
        Watchdog watchdog;
        EXPECT_EQ(op.Confirm("resultfile2 on <b>FIRM2</b> holds other results. Replace it?", "Replace", "Keep it"),
                  c.yes);
        ASSERT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(seen.title, QStringLiteral("hotelsim"));
        EXPECT_EQ(seen.text, QStringLiteral("resultfile2 on <b>FIRM2</b> holds other results. Replace it?"));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        // The extra brackets are needed: the comma between the two strings would otherwise split
        // the macro's arguments, since braces do not protect it.
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Replace"), QStringLiteral("Keep it")}));
        EXPECT_EQ(defaultButton, QStringLiteral("Keep it"));
        EXPECT_EQ(escapeButton, QStringLiteral("Keep it"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A question names a stick or a market as its owner wrote it: each such text
// keeps its own direction apart from the program's words, where the text was
// put in with Isolated; where it was not, the whole question is isolated, and
// no direction control in it acts either way.
TEST(QtOperatorConfirm, EachOutsideTextKeepsItsDirectionOnItsOwn)
{
    const std::string shalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
    const QString name = QString::fromUtf8(shalom.data(), static_cast<qsizetype>(shalom.size()));
    // The Unicode pair that sets a stretch of text apart: the first opens an isolate that takes
    // its direction from its own first strong letter, the second closes it. Every opening mark
    // needs its closing one, or the isolate runs on to the end of the paragraph.
    const QChar isolate(0x2068);
    const QChar endIsolate(0x2069);
    struct Case {
        const char* what;
        std::string text;
        QString shown;
    };
    // In the third case nothing was isolated beforehand, so the marks stand around the whole
    // question and not around the name. In the fourth the override's three bytes come out as
    // visible characters, a backslash and two hex digits for each, and so lose their effect on the
    // direction.
    const Case cases[] = {
        {"a label put in with Isolated", "resultfile2 on " + Isolated(shalom) + " holds other results. Replace it?",
         QStringLiteral("resultfile2 on ") + isolate + name + endIsolate +
             QStringLiteral(" holds other results. Replace it?")},
        {"two of them",
         "FIRM1 holds firm 1 of market " + Isolated(shalom) + ", started by " + Isolated(shalom + " 2") + ". Go on?",
         QStringLiteral("FIRM1 holds firm 1 of market ") + isolate + name + endIsolate +
             QStringLiteral(", started by ") + isolate + name + QStringLiteral(" 2") + endIsolate +
             QStringLiteral(". Go on?")},
        {"one put in without", "resultfile2 on " + shalom + " holds other results. Replace it?",
         isolate + QStringLiteral("resultfile2 on ") + name + QStringLiteral(" holds other results. Replace it?") +
             endIsolate},
        {"an override inside one", "market " + Isolated(shalom + "\xe2\x80\xae") + " has 3",
         QStringLiteral("market ") + isolate + name + QStringLiteral("\\xe2\\x80\\xae") + endIsolate +
             QStringLiteral(" has 3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenMessageBox seen;
        ModalScript script({[&](QWidget* box) {
            seen = Inspect(box);
            PressKey(box, Qt::Key_Escape);
        }});
        Watchdog watchdog;
        EXPECT_FALSE(op.Confirm(c.text, "Replace", "Keep it"));
        EXPECT_EQ(seen.text, c.shown);
    }
}

TEST(QtOperatorChoose, OffersEveryDiskByLabelAndFolder)
{
    // An entry is made of the label, a colon, what is on the disk, and the folder in brackets:
    // "sdc1", "no firm file" and "/media/ann/sdc1" give "sdc1: no firm file (/media/ann/sdc1)".
    // The folder tells apart two sticks with the same label.
    const std::vector<DiskOption> options{{"FIRM 1", "/media/ann/FIRM 1", "firm 1 of bay"},
                                          {"sdc1", "/media/ann/sdc1", "no firm file"}};
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        // The index into the list of disks. Being optional, it keeps the first disk, 0, apart from
        // no choice at all.
        std::optional<std::size_t> choice;
    };
    const Case cases[] = {
        {"the first at once", [](QWidget* box) { ClickOk(box); }, 0},
        {"the second",
         [](QWidget* box) {
             box->findChild<QComboBox*>()->setCurrentIndex(1);
             ClickOk(box);
         },
         1},
        {"Cancel", [](QWidget* box) { ClickButton(box, QStringLiteral("Cancel")); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        QStringList items;
        QString label;
        QString title;
        ModalScript script({[&](QWidget* box) {
            auto* combo = box->findChild<QComboBox*>();
            ASSERT_NE(combo, nullptr);
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            label = qobject_cast<QInputDialog*>(box)->labelText();
            title = box->windowTitle();
            c.act(box);
        }});
        Watchdog watchdog;
        // The disks are given as a function and not as a list, so that the box can ask again while
        // it is open and follow the sticks that come and go.
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a:?", "", [&] { return options; }), c.choice);
        EXPECT_EQ(items, (QStringList{QStringLiteral("FIRM 1: firm 1 of bay (/media/ann/FIRM 1)"),
                                      QStringLiteral("sdc1: no firm file (/media/ann/sdc1)")}));
        EXPECT_EQ(label, QStringLiteral("Which disk is drive a:?"));
        EXPECT_EQ(title, QStringLiteral("hotelsim"));
    }
}

TEST(QtOperatorChoose, ShowsTheCaptionAsPlainText)
{
    QtOperator op(QStringLiteral("hotelsim"));
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    ModalScript script({[&](QWidget* box) {
        auto* label = box->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        text = label->text();
        // The text alone would not prove much: a label left on automatic format returns the same
        // string but draws the tags as bold type. The format tells the two apart.
        format = label->textFormat();
        ClickOk(box);
    }});
    Watchdog watchdog;
    EXPECT_EQ(op.ChooseDisk("Which disk holds <b>bay</b>?", "",
                            [] {
                                return std::vector<DiskOption>{{"FIRM 1", "/media/ann/FIRM 1", "no firm file"}};
                            }),
              0u);
    EXPECT_EQ(text, QStringLiteral("Which disk holds <b>bay</b>?"));
    EXPECT_EQ(format, Qt::PlainText);
}

// The buttons of a box that Enter would click: a default one, or one that
// becomes the default when it takes the focus.
QStringList DefaultButtons(QWidget* box)
{
    QStringList found;
    // Searches the whole box, so buttons inside its button box are found too. Both properties are
    // looked at because a dialog makes an auto-default button its default once it has the focus;
    // an empty list means that Enter clicks nothing.
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->isDefault() || button->autoDefault())
            found << button->text().remove(QLatin1Char('&'));
    }
    return found;
}

// Keys pressed too early, meant for an earlier box, must neither cancel the wait nor accept the
// wrong disk. The four cases combine the extra button and the stop text, each present and absent.
TEST(QtOperatorWait, SpaceEnterAndReturnDoNothing)
{
    struct Case {
        const char* name;
        bool offerUse;
        std::string stopText;
    };
    const Case cases[] = {
        {"Cancel alone", false, ""},
        {"with Use this disk", true, ""},
        {"after a firm was written", false, "Firm 1 has this round's results."},
        {"with Use this disk, after a firm was written", true, "Firm 1 is initialized; firm 2 is not."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        bool inserted = false;
        QStringList defaults;
        // These two start with the values that fail the checks below, so a step that never ran
        // cannot pass for a box that behaved.
        bool buttonFocused = true;
        bool stillOpen = false;
        ModalScript script({[&](QWidget* box) {
            defaults = DefaultButtons(box);
            buttonFocused = qobject_cast<QPushButton*>(box->focusWidget()) != nullptr;
            // An Enter meant for the notice before, twice, Return, and Space.
            PressKey(box, Qt::Key_Return);
            PressKey(box, Qt::Key_Enter);
            PressKey(box, Qt::Key_Return);
            PressKey(box, Qt::Key_Space);
            // Read after the four keys and before the disk arrives, as the arrival closes the box
            // by itself and would hide whether a key had done it.
            stillOpen = box->isVisible();
            inserted = true;
        }});
        Watchdog watchdog;
        EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 2.", c.offerUse, c.stopText, [&] { return inserted; }),
                  DiskWaitEnd::Arrived);
        EXPECT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(defaults, QStringList());
        EXPECT_FALSE(buttonFocused);
        EXPECT_TRUE(stillOpen);
    }
}

// What the stop question showed.
struct SeenStopBox {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
};

// With a stop text given, leaving the wait opens a second box, so the script has two steps: one in
// the wait box and one in the question. The answer to the question decides whether the wait goes
// on.
TEST(QtOperatorWait, CancelAfterAWrittenFileAsksOnceMore)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> leaveWait; // the first step in the wait box
        std::function<void(QWidget*)> answer;    // in the stop box
        DiskWaitEnd end;
    };
    const auto cancel = [](QWidget* box) { ClickButton(box, QStringLiteral("Cancel")); };
    // The second step has already put the disk in when it answers. "Keep waiting" goes back to the
    // wait, which then finds the disk and ends with Arrived. "Stop" ends with Cancelled although
    // the disk is there, so the operator's answer outweighs the arrival.
    const Case cases[] = {
        {"Keep waiting", cancel, [](QWidget* box) { ClickButton(box, QStringLiteral("Keep waiting")); },
         DiskWaitEnd::Arrived},
        {"Enter is Keep waiting", cancel, [](QWidget* box) { PressKey(box, Qt::Key_Return); }, DiskWaitEnd::Arrived},
        {"Escape is Keep waiting", cancel, [](QWidget* box) { PressKey(box, Qt::Key_Escape); }, DiskWaitEnd::Arrived},
        {"the close button is Keep waiting", cancel, [](QWidget* box) { box->close(); }, DiskWaitEnd::Arrived},
        {"Stop", cancel, [](QWidget* box) { ClickButton(box, QStringLiteral("Stop")); }, DiskWaitEnd::Cancelled},
        {"Escape in the wait, then Stop", [](QWidget* box) { PressKey(box, Qt::Key_Escape); },
         [](QWidget* box) { ClickButton(box, QStringLiteral("Stop")); }, DiskWaitEnd::Cancelled},
        {"the wait's close button, then Stop", [](QWidget* box) { box->close(); },
         [](QWidget* box) { ClickButton(box, QStringLiteral("Stop")); }, DiskWaitEnd::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        bool inserted = false;
        SeenStopBox seen;
        ModalScript script({c.leaveWait, [&](QWidget* widget) {
                                auto* box = qobject_cast<QMessageBox*>(widget);
                                ASSERT_NE(box, nullptr);
                                seen.title = box->windowTitle();
                                seen.text = box->text();
                                for (QAbstractButton* button : box->buttons())
                                    seen.buttons << button->text().remove(QLatin1Char('&'));
                                // Either button can be null when the box has none set; the empty
                                // string then fails the comparison below and names the missing
                                // button.
                                seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
                                seen.escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
                                // The stick comes while the question is open: the
                                // wait ends only once it is answered.
                                inserted = true;
                                c.answer(widget);
                            }});
        Watchdog watchdog;
        EXPECT_EQ(op.WaitForDisk("This disk holds firm 1 of market Bay. Insert the disk of firm 2.", false,
                                 "Firm 1 has this round's results; firms 2 and 3 keep the last round's.",
                                 [&] { return inserted; }),
                  c.end);
        ASSERT_EQ(script.stepsTaken(), 2u);
        EXPECT_EQ(seen.title, QStringLiteral("hotelsim"));
        // The question is the caller's text, an empty line, and a fixed sentence. The caller
        // supplies just the account of which firms have been written.
        EXPECT_EQ(seen.text, QStringLiteral("Firm 1 has this round's results; firms 2 and 3 keep the last round's.\n\n"
                                            "Stop here and leave the disks as they are?"));
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Keep waiting")));
        EXPECT_TRUE(seen.buttons.contains(QStringLiteral("Stop")));
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_EQ(seen.defaultButton, QStringLiteral("Keep waiting"));
        EXPECT_EQ(seen.escapeButton, QStringLiteral("Keep waiting"));
    }
}

TEST(QtOperatorWait, NothingWrittenCancelEndsAtOnce)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ModalScript script({[](QWidget* box) { ClickButton(box, QStringLiteral("Cancel")); }});
    Watchdog watchdog;
    // The empty third argument says that nothing has been written, so there is nothing to warn
    // about: one step, no stop question.
    EXPECT_EQ(op.WaitForDisk("Insert a disk.", false, "", [] { return false; }), DiskWaitEnd::Cancelled);
    EXPECT_EQ(script.stepsTaken(), 1u);
}

// The drive over a fake mount table, with the window's boxes.
class QtDriveTest : public ::testing::Test {
protected:
    // Three folders with a firm file each, none plugged in yet; a test plugs the ones it needs.
    // The drive asks its questions through the operator, so that is set before any test can cause
    // one.
    QtDriveTest()
    {
        files.addDirectory("media");
        for (const char* folder : {"media/s1", "media/s2", "media/s3"})
            files.addDirectory(folder);
        // The last digit is the firm: "Bay33" on the third stick is offered as firm 3 of Bay
        // further down.
        files.setFile("media/s1/firmfile", "Bay31");
        files.setFile("media/s2/firmfile", "Bay32");
        files.setFile("media/s3/firmfile", "Bay33");
        drive.setOperator(&op);
    }

    // Returns what is wrong with a disk, not what is right: the names on it when they are of
    // another market or firm, and nothing when it may be used. For firm 2, "Bay33" gives Bay and
    // firm 3, while "Bay32" gives nothing. A firm file that cannot be parsed also gives nothing,
    // so it is not refused here.
    static std::optional<FirmFileNames> WantFirm(const std::string& firmFile, int firm)
    {
        const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
        if (names && (names->market != "Bay" || names->firm != firm))
            return names;
        return std::nullopt;
    }

    // The order matters: members are built from top to bottom and destroyed in reverse, and the
    // drive at the end is made from the volumes and files and sees later changes to them, so they
    // must exist before it and outlast it.
    MemoryFileSystem files;
    FakeVolumes volumes;
    QtOperator op{QStringLiteral("hotelsim")};
    RemovableDrive drive{volumes, files, ""};
};

TEST_F(QtDriveTest, TheFirmCheckEndsAtOnceWhenTheRightStickIsIn)
{
    // Firm 2's stick went in first, firm 3's last: the drive took firm 3's,
    // and firm 2's is in beside it. No box opens.
    volumes.plug("media/s2");
    drive.noticeDismissed();
    drive.noticeDismissed();
    volumes.plug("media/s3");
    drive.setDueFirm(3);
    // Fixes the starting point. If the drive were not on firm 3's stick here, the check below
    // would have no wrong stick to move away from and would prove nothing.
    ASSERT_EQ(drive.diskFolder(), "media/s3");
    drive.setDueFirm(2);
    ModalScript script({});
    Watchdog watchdog;
    // The condition refuses "Bay33" on the stick in use and accepts "Bay32" on the one beside it,
    // so the drive has to move to media/s2 by itself. With an empty script there is no step to
    // answer a box.
    EXPECT_TRUE(drive.requireFirmDisk([](const std::string& firmFile) { return WantFirm(firmFile, 2); },
                                      WrongDiskUse::Never, "Bay"));
    EXPECT_EQ(script.stepsTaken(), 0u);
    EXPECT_EQ(drive.diskFolder(), "media/s2");
}

TEST_F(QtDriveTest, TheChoiceNamesTheFirmFollowsTheSticksAndIsAskedOncePerNotice)
{
    // Both firm files are emptied so that neither stick can be recognised as firm 2's. The drive
    // has then no ground to pick one and must ask; the list calls them firm files of no market.
    files.setFile("media/s1/firmfile", "");
    files.setFile("media/s2/firmfile", "");
    volumes.plug("media/s1", "FIRM A");
    volumes.plug("media/s2", "FIRM B");
    drive.setDueFirm(2);
    QString caption;
    QStringList opened;
    QStringList afterSwap;
    QString selectedAfterSwap;
    QStringList afterPull;
    int chosen = 0;
    ModalScript script({[&](QWidget* box) {
        auto* combo = box->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        caption = qobject_cast<QInputDialog*>(box)->labelText();
        for (int i = 0; i < combo->count(); ++i)
            opened << combo->itemText(i);
        combo->setCurrentIndex(1);
        // A stick comes while the box is open; the one selected stays so.
        volumes.plug("media/s3", "FIRM C");
        // The step returns with the box open, and the rest runs from timers inside the box's own
        // event loop, leaving it time to notice the change. The box and the list are captured by
        // value, because this step's locals are gone when the timer fires; with the box as
        // context, the timer dies along with it.
        QTimer::singleShot(600, box, [&, box, combo] {
            for (int i = 0; i < combo->count(); ++i)
                afterSwap << combo->itemText(i);
            selectedAfterSwap = combo->currentText();
            // The selected one goes: the selection moves to the first.
            volumes.pull("media/s2");
            QTimer::singleShot(600, box, [&, box, combo] {
                for (int i = 0; i < combo->count(); ++i)
                    afterPull << combo->itemText(i);
                // After the pull the list holds the first and the third stick, so index 1 now
                // means FIRM C and no longer FIRM B. The drive must go by the list as it is at the
                // moment of OK.
                combo->setCurrentIndex(1);
                ++chosen;
                ClickOk(box);
            });
        });
    }});
    Watchdog watchdog;
    // Asking for the folder is what opens the box; the whole exchange of sticks above takes place
    // before this line returns.
    EXPECT_EQ(drive.diskFolder(), "media/s3");
    EXPECT_EQ(caption, QStringLiteral("Which disk is drive a: for firm 2?"));
    const QString a = QStringLiteral("FIRM A: a firm file of no market (media/s1)");
    const QString b = QStringLiteral("FIRM B: a firm file of no market (media/s2)");
    const QString c = QStringLiteral("FIRM C: firm 3 of Bay (media/s3)");
    EXPECT_EQ(opened, (QStringList{a, b}));
    EXPECT_EQ(afterSwap, (QStringList{a, b, c}));
    EXPECT_EQ(selectedAfterSwap, b);
    EXPECT_EQ(afterPull, (QStringList{a, c}));
    EXPECT_EQ(chosen, 1);
    // Until the next notice the answer holds: no second question, even for
    // the next firm's file check.
    EXPECT_EQ(drive.diskFolder(), "media/s3");
    EXPECT_EQ(script.stepsTaken(), 1u);
}

// "Initialize" with one stick: at firm 2 it holds firm 1, just written.
// "Use this disk" asks first, and no key but a deliberate "Use it" puts firm
// 2's files on it: "Keep waiting" and the stop question leave it as it was.
TEST_F(QtDriveTest, AnotherFirmsStickIsNeverWrittenByAKey)
{
    // The first stick starts without a firm file, so that it is taken for firm 1 without a
    // question.
    files.files.erase("media/s1/firmfile");
    volumes.plug("media/s1");
    GameState state(files, "unused");
    state.useDrive(drive);
    std::string question;
    QString questionDefault;
    std::vector<std::string> seen;
    // Called first in a step, before the box is acted on, so that the list tells in order which
    // boxes came up.
    const auto note = [&](QWidget* box) { seen.push_back(Summary(box)); };
    // Firm 1's files as the command left them before the first key.
    std::optional<std::string> firm1Result;
    std::optional<std::string> parameters;
    // The steps are tied to the boxes by order alone. The first six answer the way to firm 1's
    // files: the market's name, two firms, and notices to confirm. A box added to or taken from
    // the initialization shifts every later step.
    ModalScript script({
        [&](QWidget* box) { ClickOk(box); },
        [&](QWidget* box) { Answer(box, QStringLiteral("Bay")); },
        [&](QWidget* box) { Answer(box, QStringLiteral("2")); },
        [&](QWidget* box) { ClickOk(box); },
        [&](QWidget* box) { ClickOk(box); },
        [&](QWidget* box) { ClickOk(box); },
        [&](QWidget* box) {
            // Taken in the first box after firm 1 was written, before any key, so that the
            // comparison at the end shows whether what follows changed the stick.
            firm1Result = files.file("media/s1/resultfile1");
            parameters = files.file("media/s1/parameters");
            note(box);
            PressKey(box, Qt::Key_Space);
            PressKey(box, Qt::Key_Return);
            ClickButton(box, QStringLiteral("Use this disk"));
        },
        [&](QWidget* box) {
            note(box);
            // The default has to be the answer that leaves the stick alone, since the Enter that
            // follows is the key most likely to be pressed by habit.
            questionDefault = qobject_cast<QMessageBox*>(box)->defaultButton()->text();
            PressKey(box, Qt::Key_Return);
        },
        [&](QWidget* box) {
            // Back in the wait, as the question was answered with "Keep waiting". Escape leaves
            // it, and because firm 1 has been written, the stop question comes next.
            note(box);
            PressKey(box, Qt::Key_Escape);
            // The same box comes again after "Keep waiting".
            box->setProperty("handledByScript", false);
        },
        [&](QWidget* box) {
            // The stop question for the first time; Escape in it means "Keep waiting", so the wait
            // must come up once more.
            note(box);
            PressKey(box, Qt::Key_Escape);
        },
        [&](QWidget* box) {
            note(box);
            PressKey(box, Qt::Key_Escape);
        },
        [&](QWidget* box) {
            // The second stop question, and the one answer that ends the command.
            note(box);
            ClickButton(box, QStringLiteral("Stop"));
        },
    });
    Watchdog watchdog;
    std::string failure;
    // Stopping reaches the caller as an exception. If the command ended in the ordinary way, the
    // message would stay empty and the comparison below would fail.
    try {
        InitializeMarket(state, op);
    } catch (const CommandStopped& stopped) {
        failure = stopped.message();
    }
    state.abandonOpenFiles();
    EXPECT_EQ(failure, "Stopped by the operator. Firm 1 is initialized; firm 2 is not.");
    const std::string stop = "other [hotelsim] Firm 1 is initialized; firm 2 is not.\n\nStop here and leave the "
                             "disks as they are?";
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] This disk holds firm 1 of market Bay. Insert the disk of firm 2.",
                        "question [hotelsim] s1 holds firm 1 of Bay. Put firm 2's files on it, so that it holds "
                        "firm 2 from now on?",
                        "notice [hotelsim] This disk holds firm 1 of market Bay. Insert the disk of firm 2.", stop,
                        "notice [hotelsim] This disk holds firm 1 of market Bay. Insert the disk of firm 2.", stop}));
    EXPECT_EQ(questionDefault, QStringLiteral("Keep waiting"));
    // Firm 1's stick, as firm 1 left it.
    EXPECT_EQ(files.file("media/s1/firmfile"), "Bay21");
    EXPECT_FALSE(files.hasFile("media/s1/resultfile2"));
    // Shows that the step took its copy and found a file, so that the comparison below has
    // something to compare with.
    ASSERT_TRUE(firm1Result);
    EXPECT_EQ(files.file("media/s1/resultfile1"), firm1Result);
    EXPECT_EQ(files.file("media/s1/parameters"), parameters);
    // The two answers given to the questions, the market's name and the number of firms, each on a
    // line ended by a carriage return and a line feed.
    EXPECT_EQ(parameters, "Bay\r\n2\r\n");
}

// The choice of a disk follows the rule of the wait: once something is written, Escape and the
// close button lead to the stop question. Enter there goes back to the choice, and closing that
// asks again, so four steps are taken and the same question is seen twice.
TEST(QtOperatorChoose, EscapeAfterAWrittenFileAsksOnceMore)
{
    QtOperator op(QStringLiteral("hotelsim"));
    const std::vector<DiskOption> options{{"FIRM1", "/m/FIRM1", "firm 1 of bay"}, {"NEW", "/m/NEW", "no firm file"}};
    std::vector<std::string> seen;
    ModalScript script({
        [&](QWidget* box) {
            PressKey(box, Qt::Key_Escape);
            // The same box comes again after "Keep waiting".
            box->setProperty("handledByScript", false);
        },
        [&](QWidget* box) {
            seen.push_back(Summary(box));
            PressKey(box, Qt::Key_Return);
        },
        [&](QWidget* box) { box->close(); },
        [&](QWidget* box) {
            seen.push_back(Summary(box));
            ClickButton(box, QStringLiteral("Stop"));
        },
    });
    Watchdog watchdog;
    // Stopping gives no index, the same result as cancelling the choice when nothing has been
    // written.
    EXPECT_EQ(op.ChooseDisk("Which disk is drive a: for firm 2?", "Firm 1 has this round's results.",
                            [&] { return options; }),
              std::nullopt);
    EXPECT_EQ(script.stepsTaken(), 4u);
    const std::string stop =
        "other [hotelsim] Firm 1 has this round's results.\n\nStop here and leave the disks as they are?";
    EXPECT_EQ(seen, (std::vector<std::string>{stop, stop}));
}

TEST(QtOperatorChoose, OffersTheDueFirmsDiskAndClosesWhenItComes)
{
    QtOperator op(QStringLiteral("hotelsim"));
    const DiskOption firm1{"FIRM1", "/m/FIRM1", "firm 1 of bay"};
    // The last member, true here, marks the disk as one for the due firm. It is set although the
    // market is another one, "sea", so the mark goes by the firm and not by the market.
    const DiskOption old{"OLD", "/m/OLD", "firm 2 of sea", true};
    const DiskOption due{"FIRM2", "/m/FIRM2", "firm 2 of bay", true};
    {
        QString selected;
        ModalScript script({[&](QWidget* box) {
            selected = box->findChild<QComboBox*>()->currentText();
            ClickOk(box);
        }});
        Watchdog watchdog;
        // The marked disk is second in the list but selected when the box opens, so a plain OK
        // returns 1 and not 0. Being there from the start, it is merely preselected; the operator
        // still has to confirm.
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a: for firm 2?", "", [&] { return std::vector{firm1, old}; }), 1u);
        EXPECT_EQ(selected, QStringLiteral("OLD: firm 2 of sea (/m/OLD)"));
    }
    {
        // The box is left open; the due firm's stick comes in.
        std::vector<DiskOption> disks{firm1};
        // The step adds the disk and leaves the box alone. The function passed below reads this
        // same list, so the box finds the marked disk when it next asks, closes by itself and
        // returns the new disk's index, 1.
        ModalScript script({[&](QWidget*) { disks.push_back(due); }});
        Watchdog watchdog;
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a: for firm 2?", "", [&] { return disks; }), 1u);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Unlike the plain notice, which Escape and the close button merely dismiss, this one has a Cancel
// button, and both of them count as Cancel. Enter goes on because OK is the default.
TEST(QtOperatorNoticeWithCancel, EnterGoesOnAndEveryOtherWayOutCancels)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        bool goOn;
    };
    const Case cases[] = {
        {"OK", [](QWidget* box) { ClickOk(box); }, true},
        {"Enter", [](QWidget* box) { PressKey(box, Qt::Key_Return); }, true},
        {"Cancel", [](QWidget* box) { ClickButton(box, QStringLiteral("Cancel")); }, false},
        {"Escape", [](QWidget* box) { PressKey(box, Qt::Key_Escape); }, false},
        {"the close button", [](QWidget* box) { box->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenMessageBox seen;
        ModalScript script({[&](QWidget* box) {
            seen = Inspect(box);
            c.act(box);
        }});
        Watchdog watchdog;
        EXPECT_EQ(op.ShowNoticeWithCancel("I am writing the files of students firm 2 again now"), c.goOn);
        EXPECT_EQ(seen.text, QStringLiteral("I am writing the files of students firm 2 again now"));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
        EXPECT_TRUE(seen.okIsDefault);
    }
}

TEST(QtOperatorChooseMarket, ListsTheMarketsAndReturnsTheOneChosen)
{
    // Two markets of the same name, told apart by when they were started and how far they were
    // played. The texts are shown unchanged, and the answer is the position in this list, so the
    // caller must keep its order.
    const std::vector<std::string> markets{"market, started 16 Dec 2026 09:40, 2 rounds played",
                                           "market, started 16 Dec 2026 10:05, no round played"};
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        std::optional<std::size_t> chosen;
    };
    const Case cases[] = {
        {"the first", [](QWidget* box) { ClickOk(box); }, 0},
        {"the second",
         [](QWidget* box) {
             box->findChild<QComboBox*>()->setCurrentIndex(1);
             // Enter accepts the box with the entry selected in the list, so changing the index
             // and pressing Enter has to return 1.
             PressKey(box, Qt::Key_Return);
         },
         1},
        {"Escape", [](QWidget* box) { PressKey(box, Qt::Key_Escape); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        QStringList items;
        QString label;
        ModalScript script({[&](QWidget* box) {
            auto* combo = box->findChild<QComboBox*>();
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            label = qobject_cast<QInputDialog*>(box)->labelText();
            c.act(box);
        }});
        Watchdog watchdog;
        // The list is passed as it stands, without a function to ask again, so the index returned
        // refers to the very list given here. The caption goes into the label above the list.
        EXPECT_EQ(op.ChooseMarket("The record holds 2 markets named 'market'. Which one is it?", markets), c.chosen);
        EXPECT_EQ(label, QStringLiteral("The record holds 2 markets named 'market'. Which one is it?"));
        EXPECT_EQ(items, (QStringList{QString::fromStdString(markets[0]), QString::fromStdString(markets[1])}));
    }
}

} // namespace

#include <gtest/gtest.h>

#include <string>

#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QScreen>

#include "app/command_runner.h"
#include "app/window/qt_operator.h"
#include "app/window/wait_box.h"
#include "game/files/memory_file_system.h"
#include "game/removable_drive.h"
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
    bool okIsDefault = false;
    bool okIsEscape = false;
    bool wrapped = false;
    QPoint centreOffset; // from the centre of the screen
    QString informative;
    Qt::TextFormat informativeFormat = Qt::AutoText;
};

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
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text().remove(QLatin1Char('&'));
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    seen.okIsDefault = ok != nullptr && box->defaultButton() == ok;
    seen.okIsEscape = ok != nullptr && box->escapeButton() == ok;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        seen.wrapped = label->wordWrap();
    seen.centreOffset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
    seen.informative = box->informativeText();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        seen.informativeFormat = label->textFormat();
    return seen;
}

// The ways a notice can be left; each must dismiss it.
struct Dismissal {
    const char* name;
    std::function<void(QWidget*)> act;
};

TEST(QtOperatorNotice, ShowsTheTextUnderTheTitleWithNoIconAndOneOk)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        ClickOk(box);
    }});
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
    for (const Dismissal& way : ways) {
        SCOPED_TRACE(way.name);
        QtOperator op(QStringLiteral("Game"));
        ModalScript script({way.act});
        Watchdog watchdog;
        op.ShowNotice("please insert a disk with enough space");
        EXPECT_EQ(script.stepsTaken(), 1u);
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
    for (int i = 0; i < 40; ++i)
        wide += "many words ";
    op.ShowNotice(wide);
    EXPECT_TRUE(seen.wrapped);
    EXPECT_LE(std::abs(seen.centreOffset.x()), 1);
}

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

TEST(QtOperatorError, ShowsTheFilesPathOnALineOfItsOwnNeverBroken)
{
    const std::string longPath = "/media/teacher/" + std::string(600, 'x') + "/resultfile1";
    struct Case {
        const char* what;
        CommandError failure;
        QString informative;
        QString toolTip;
    };
    const Case cases[] = {
        {"a file of the game",
         {"File not found.", "", "a:resultfile1", "/media/teacher/FIRM-1/<b>resultfile1", ""},
         QStringLiteral("a:resultfile1 is\n/media/teacher/FIRM-1/<b>resultfile1"),
         QString()},
        {"a file of the record",
         {"Not a regular file.", "", "", "/home/t/.local/share/hotelsim/m/market.txt", ""},
         QStringLiteral("/home/t/.local/share/hotelsim/m/market.txt"),
         QString()},
        {"a folder that is a link",
         {"No disk in drive a:.", "", "", "/srv/class/firm3", "a link, not a folder"},
         QStringLiteral("/srv/class/firm3 (a link, not a folder)"),
         QString()},
        {"a path wider than the screen",
         {"File not found.", "", "a:resultfile1", longPath, ""},
         QString(),
         QString::fromStdString(longPath)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenMessageBox seen;
        bool wraps = true;
        bool selectable = false;
        QString toolTip;
        ModalScript script({[&](QWidget* box) {
            seen = Inspect(box);
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            wraps = label->wordWrap();
            selectable = (label->textInteractionFlags() & Qt::TextSelectableByMouse) != 0;
            toolTip = label->toolTip();
            ClickOk(box);
        }});
        op.showError(c.failure);
        ASSERT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(seen.text, QString::fromStdString(c.failure.text));
        EXPECT_EQ(seen.informativeFormat, Qt::PlainText);
        EXPECT_FALSE(wraps);
        EXPECT_TRUE(selectable);
        EXPECT_EQ(toolTip, c.toolTip);
        if (!c.informative.isEmpty()) {
            EXPECT_EQ(seen.informative, c.informative);
        }
        // Elided in the middle: its start and its end are there.
        if (!c.toolTip.isEmpty()) {
            EXPECT_TRUE(seen.informative.startsWith(QStringLiteral("a:resultfile1 is\n/media/teacher/xx")));
            EXPECT_TRUE(seen.informative.endsWith(QStringLiteral("xx/resultfile1")));
            EXPECT_TRUE(seen.informative.contains(QChar(0x2026)));
        }
    }
}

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
    QString selected;
    int maxLength = 0;
    QPoint centreOffset;
};

SeenInputBox InspectInput(QWidget* box)
{
    SeenInputBox seen;
    auto* field = box->findChild<QLineEdit*>();
    auto* prompt = box->findChild<QLabel*>();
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
    QWidget* target = box->focusWidget();
    ASSERT_NE(target, nullptr);
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
    }
}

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
        {"Latin-1", [](QWidget* box) { Answer(box, QStringLiteral("H\u00f4tel")); }, "H\xf4tel"},
        {"300 typed",
         [&](QWidget* box) {
             Type(box, QString::fromStdString(longAnswer));
             ClickOk(box);
         },
         std::string(255, 'x')},
    };
    for (const AskCase& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(QStringLiteral("hotelsim"));
        SeenInputBox seen;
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

SeenFrame InspectFrame(QWidget* box)
{
    return {box->windowFlags(), box->windowTitle(), box->width(), box->screen()->availableGeometry().width()};
}

TEST(Boxes, AreDialogsWithACloseButtonOnlyAndShowTheirWholeTitle)
{
    const QString longTitle = QString(400, QLatin1Char('w'));
    struct Case {
        const char* name;
        QString applicationTitle;
        std::function<void(QtOperator&)> open;
        QString title;
    };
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
        {"the stop question", QStringLiteral("hotelsim"),
         [](QtOperator& op) { WaitBox::AskStop(op.applicationTitle(), QStringLiteral("Firm 1 is initialized.")); },
         QStringLiteral("hotelsim")},
        {"the choice of a disk", QStringLiteral("hotelsim"),
         [](QtOperator& op) {
             op.ChooseDisk("Which disk is drive a: for firm 2?", [] {
                 return std::vector<DiskOption>{{"A", "/a"}, {"B", "/b"}};
             });
         },
         QStringLiteral("hotelsim")},
    };
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtOperator op(c.applicationTitle);
        SeenFrame seen;
        ModalScript script({[&](QWidget* box) {
            seen = InspectFrame(box);
            box->close();
        }});
        Watchdog watchdog;
        c.open(op);
        ASSERT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(seen.title, c.title);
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
        EXPECT_GE(seen.width, std::min(wanted, seen.screenWidth * 9 / 10)) << seen.width;
    }
}

TEST(QtOperatorWait, ClosesByItselfOnceTheDiskIsThere)
{
    QtOperator op(QStringLiteral("hotelsim"));
    SeenMessageBox seen;
    bool inserted = false;
    // The box is shown; the operator inserts the disk and touches nothing.
    ModalScript script({[&](QWidget* box) {
        seen = Inspect(box);
        inserted = true;
    }});
    Watchdog watchdog;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 3.", false, "", [&] { return inserted; }), DiskWaitEnd::Arrived);
    EXPECT_LE(clock.elapsed(), 2000);
    ASSERT_EQ(script.stepsTaken(), 1u);
    EXPECT_EQ(seen.title, QStringLiteral("hotelsim"));
    EXPECT_EQ(seen.text, QStringLiteral("Insert the disk of firm 3."));
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Cancel")});
}

TEST(QtOperatorWait, NoBoxWhenTheDiskIsThereAlready)
{
    QtOperator op(QStringLiteral("hotelsim"));
    ModalScript script({});
    EXPECT_EQ(op.WaitForDisk("Insert a disk.", true, "", [] { return true; }), DiskWaitEnd::Arrived);
    EXPECT_EQ(script.stepsTaken(), 0u);
}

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
        EXPECT_EQ(seen.buttons, (QStringList{QStringLiteral("Replace"), QStringLiteral("Keep it")}));
        EXPECT_EQ(defaultButton, QStringLiteral("Keep it"));
        EXPECT_EQ(escapeButton, QStringLiteral("Keep it"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(QtOperatorChoose, OffersEveryDiskByLabelAndFolder)
{
    const std::vector<DiskOption> options{{"FIRM 1", "/media/ann/FIRM 1"}, {"sdc1", "/media/ann/sdc1"}};
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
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
        EXPECT_EQ(op.ChooseDisk("Which disk is drive a:?", [&] { return options; }), c.choice);
        EXPECT_EQ(items, (QStringList{QStringLiteral("FIRM 1 (/media/ann/FIRM 1)"),
                                      QStringLiteral("sdc1 (/media/ann/sdc1)")}));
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
        format = label->textFormat();
        ClickOk(box);
    }});
    Watchdog watchdog;
    EXPECT_EQ(op.ChooseDisk("Which disk holds <b>bay</b>?",
                            [] {
                                return std::vector<DiskOption>{{"FIRM 1", "/media/ann/FIRM 1"}};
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
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        if (button->isDefault() || button->autoDefault())
            found << button->text().remove(QLatin1Char('&'));
    }
    return found;
}

TEST(QtOperatorWait, EnterAndReturnDoNothing)
{
    for (bool offerUse : {false, true}) {
        SCOPED_TRACE(offerUse ? "with Use this disk" : "Cancel alone");
        QtOperator op(QStringLiteral("hotelsim"));
        bool inserted = false;
        QStringList defaults;
        bool stillOpen = false;
        ModalScript script({[&](QWidget* box) {
            defaults = DefaultButtons(box);
            // An Enter meant for the notice before, twice, and Return.
            PressKey(box, Qt::Key_Return);
            PressKey(box, Qt::Key_Enter);
            PressKey(box, Qt::Key_Return);
            stillOpen = box->isVisible();
            inserted = true;
        }});
        Watchdog watchdog;
        EXPECT_EQ(op.WaitForDisk("Insert the disk of firm 2.", offerUse, "Firm 1 has this round's results.",
                                 [&] { return inserted; }),
                  DiskWaitEnd::Arrived);
        EXPECT_EQ(script.stepsTaken(), 1u);
        EXPECT_EQ(defaults, QStringList());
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

TEST(QtOperatorWait, CancelAfterAWrittenFileAsksOnceMore)
{
    struct Case {
        const char* name;
        std::function<void(QWidget*)> leaveWait; // the first step in the wait box
        std::function<void(QWidget*)> answer;    // in the stop box
        DiskWaitEnd end;
    };
    const auto cancel = [](QWidget* box) { ClickButton(box, QStringLiteral("Cancel")); };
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
    EXPECT_EQ(op.WaitForDisk("Insert a disk.", false, "", [] { return false; }), DiskWaitEnd::Cancelled);
    EXPECT_EQ(script.stepsTaken(), 1u);
}

// The drive over a fake mount table, with the window's boxes.
class QtDriveTest : public ::testing::Test {
protected:
    QtDriveTest()
    {
        files.addDirectory("media");
        for (const char* folder : {"media/s1", "media/s2", "media/s3"})
            files.addDirectory(folder);
        files.setFile("media/s1/firmfile", "Bay31");
        files.setFile("media/s2/firmfile", "Bay32");
        files.setFile("media/s3/firmfile", "Bay33");
        drive.setOperator(&op);
    }

    static std::optional<FirmFileNames> WantFirm(const std::string& firmFile, int firm)
    {
        const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
        if (names && (names->market != "Bay" || names->firm != firm))
            return names;
        return std::nullopt;
    }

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
    ASSERT_EQ(drive.diskFolder(), "media/s3");
    drive.setDueFirm(2);
    ModalScript script({});
    Watchdog watchdog;
    EXPECT_TRUE(drive.requireFirmDisk([](const std::string& firmFile) { return WantFirm(firmFile, 2); }, false));
    EXPECT_EQ(script.stepsTaken(), 0u);
    EXPECT_EQ(drive.diskFolder(), "media/s2");
}

TEST_F(QtDriveTest, TheChoiceNamesTheFirmFollowsTheSticksAndIsAskedOncePerNotice)
{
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
        QTimer::singleShot(600, box, [&, box, combo] {
            for (int i = 0; i < combo->count(); ++i)
                afterSwap << combo->itemText(i);
            selectedAfterSwap = combo->currentText();
            // The selected one goes: the selection moves to the first.
            volumes.pull("media/s2");
            QTimer::singleShot(600, box, [&, box, combo] {
                for (int i = 0; i < combo->count(); ++i)
                    afterPull << combo->itemText(i);
                combo->setCurrentIndex(1);
                ++chosen;
                ClickOk(box);
            });
        });
    }});
    Watchdog watchdog;
    EXPECT_EQ(drive.diskFolder(), "media/s3");
    EXPECT_EQ(caption, QStringLiteral("Which disk is drive a: for firm 2?"));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("FIRM A (media/s1)"), QStringLiteral("FIRM B (media/s2)")}));
    EXPECT_EQ(afterSwap, (QStringList{QStringLiteral("FIRM A (media/s1)"), QStringLiteral("FIRM B (media/s2)"),
                                      QStringLiteral("FIRM C (media/s3)")}));
    EXPECT_EQ(selectedAfterSwap, QStringLiteral("FIRM B (media/s2)"));
    EXPECT_EQ(afterPull, (QStringList{QStringLiteral("FIRM A (media/s1)"), QStringLiteral("FIRM C (media/s3)")}));
    EXPECT_EQ(chosen, 1);
    // Until the next notice the answer holds: no second question, even for
    // the next firm's file check.
    EXPECT_EQ(drive.diskFolder(), "media/s3");
    EXPECT_EQ(script.stepsTaken(), 1u);
}

} // namespace

#include "app/window/qt_operator.h"

#include <algorithm>
#include <limits>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include "app/game_text.h"
#include "app/window/box_frame.h"
#include "app/window/error_box.h"
#include "app/window/input_box.h"
#include "app/window/wait_box.h"
#include "game/outside_text.h"

namespace {

// A box with one "OK" that Enter, Escape and the close button all choose, and
// where cancel is given, "Cancel" beside it for Escape and the close button.
// With no parent it is application modal and Qt centres it on the screen.
// True on "OK".
bool ShowBox(const QString& title, const std::string& text, bool cancel = false)
{
    // The text names markets, sticks and paths as their owners wrote them.
    QMessageBox box(QMessageBox::NoIcon, title, ShownText(text), QMessageBox::NoButton);
    // Texts come from files and from what the operator typed; never markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? box.addButton(QMessageBox::Cancel) : ok);
    UseDialogFrame(box);
    FitTitle(box);
    box.exec();
    return box.clickedButton() == ok;
}

// How often the choice looks at the disks.
constexpr int PollMilliseconds = 250;

// "FIRM3: firm 3 of Harbour (/media/t/FIRM3)": the label and what the disk
// holds, then where it is, since two sticks may bear one label.
QStringList Items(const std::vector<DiskOption>& options)
{
    QStringList items;
    for (const DiskOption& option : options)
        items << ShownText(option.label) + QStringLiteral(": ") + ShownText(option.holds) + QStringLiteral(" (") +
                     ShownText(option.folder) + QStringLiteral(")");
    return items;
}

// The first disk of the due firm, else the first.
int FirstDue(const std::vector<DiskOption>& options)
{
    const auto due = std::find_if(options.begin(), options.end(), [](const DiskOption& option) { return option.due; });
    return due == options.end() ? 0 : static_cast<int>(due - options.begin());
}

// The one disk of the due firm, where exactly one is.
std::optional<std::size_t> OnlyDue(const std::vector<DiskOption>& options)
{
    if (std::count_if(options.begin(), options.end(), [](const DiskOption& option) { return option.due; }) != 1)
        return std::nullopt;
    return static_cast<std::size_t>(FirstDue(options));
}

// A choice of one item in a list, in the window's frame, with "OK" and
// "Cancel"; the items are plain text.
void MakeChoiceBox(QInputDialog& box, const QString& title, const QString& caption, const QStringList& items)
{
    box.setWindowTitle(title);
    box.setLabelText(caption);
    // The box makes its one label with the text, guessing the format; a
    // caption may name a firm or a market, which is never markup.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setInputMode(QInputDialog::TextInput);
    box.setComboBoxEditable(false);
    box.setComboBoxItems(items);
    UseDialogFrame(box);
    box.setMinimumWidth(TitleBarWidth(box, title));
}

} // namespace

QtOperator::QtOperator(QString applicationTitle) : applicationTitle_(std::move(applicationTitle)) {}

void QtOperator::ShowNotice(const std::string& text)
{
    ShowBox(applicationTitle_, text);
}

bool QtOperator::ShowNoticeWithCancel(const std::string& text)
{
    return ShowBox(applicationTitle_, text, true);
}

std::string QtOperator::AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText)
{
    const QString shownDefault = ShownText(defaultText);
    InputBox box(ShownText(caption), ShownText(prompt), shownDefault);
    const QString typed = box.ask();
    // What the operator left as it was is the default's own bytes, whatever
    // its spelling.
    if (typed == shownDefault)
        return defaultText;
    // Cut between characters, as the text mode cuts: a name cut inside one
    // would end the parameters file's first line in a lone byte.
    return CutOnCharacter(GameBytes(typed), MaxAskTextLength);
}

void QtOperator::showError(const std::string& text, const std::string& detail)
{
    // The detail names a path, which is in the system's own encoding.
    ErrorBox box(applicationTitle_, ShownText(text), ShownText(detail), QString());
    box.exec();
}

void QtOperator::showError(const CommandError& failure)
{
    if (failure.path.empty()) {
        showError(failure.text, failure.detail);
        return;
    }
    // "a:resultfile1 is", then the path on lines of its own, with the
    // system's words for a number after it.
    const QString name = failure.fileName.empty() ? QString() : ShownText(failure.fileName) + QStringLiteral(" is");
    QString path = ShownText(failure.path);
    if (!failure.why.empty())
        path += QStringLiteral(" (") + ShownText(failure.why) + QLatin1Char(')');
    ErrorBox box(applicationTitle_, ShownText(failure.text), name, path);
    box.exec();
}

DiskWaitEnd QtOperator::WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                                    const std::function<bool()>& arrived)
{
    if (arrived())
        return DiskWaitEnd::Arrived;
    WaitBox box(applicationTitle_, ShownText(text), offerUseThisDisk, ShownText(stopText), arrived);
    return box.run();
}

bool QtOperator::Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton)
{
    QMessageBox box(QMessageBox::Question, applicationTitle_, ShownText(text), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(ShownText(yesButton), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(ShownText(noButton), QMessageBox::RejectRole);
    // Enter on a box that just popped up must not replace anything.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    UseDialogFrame(box);
    FitTitle(box);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<std::size_t> QtOperator::ChooseDisk(const std::string& caption, const std::string& stopText,
                                                  const std::function<std::vector<DiskOption>()>& disks)
{
    std::vector<DiskOption> shown = disks();
    QInputDialog box;
    MakeChoiceBox(box, applicationTitle_, ShownText(caption), Items(shown));
    box.setTextValue(Items(shown).value(FirstDue(shown)));
    auto* combo = box.findChild<QComboBox*>();
    auto* buttons = box.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;

    // The list follows the disks as they come and go; the one selected stays
    // selected while it is there. Where the due firm's disk comes in, the
    // question has its answer.
    bool settled = false;
    bool asking = false;
    QTimer timer;
    timer.setInterval(PollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &box, [&] {
        if (asking)
            return;
        std::vector<DiskOption> now = disks();
        if (now == shown || combo == nullptr)
            return;
        const int current = combo->currentIndex();
        const std::optional<DiskOption> selected = current >= 0 && static_cast<std::size_t>(current) < shown.size()
                                                       ? std::optional(shown[current])
                                                       : std::nullopt;
        shown = std::move(now);
        box.setComboBoxItems(Items(shown));
        const auto kept = selected ? std::find(shown.begin(), shown.end(), *selected) : shown.end();
        combo->setCurrentIndex(kept != shown.end() ? static_cast<int>(kept - shown.begin()) : FirstDue(shown));
        if (ok != nullptr)
            ok->setEnabled(!shown.empty());
        if (const std::optional<std::size_t> due = OnlyDue(shown)) {
            combo->setCurrentIndex(static_cast<int>(*due));
            settled = true;
            box.accept();
        }
    });
    timer.start();
    for (;;) {
        const int result = box.exec();
        if (result == QDialog::Accepted || settled || stopText.empty())
            break;
        // Cancel after files were written: the command stops only on a second
        // word, as at a wait.
        asking = true;
        const bool stop = WaitBox::AskStop(applicationTitle_, ShownText(stopText));
        asking = false;
        if (stop)
            return std::nullopt;
    }
    timer.stop();
    if ((box.result() != QDialog::Accepted && !settled) || combo == nullptr)
        return std::nullopt;
    const int chosen = combo->currentIndex();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= shown.size())
        return std::nullopt;
    return static_cast<std::size_t>(chosen);
}

std::optional<std::size_t> QtOperator::ChooseMarket(const std::string& caption, const std::vector<std::string>& markets)
{
    QStringList items;
    for (const std::string& market : markets)
        items << ShownText(market);
    QInputDialog box;
    // Nothing is preselected by a guess: the first is only where the list starts.
    MakeChoiceBox(box, applicationTitle_, ShownText(caption), items);
    auto* combo = box.findChild<QComboBox*>();
    if (box.exec() != QDialog::Accepted || combo == nullptr)
        return std::nullopt;
    const int chosen = combo->currentIndex();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= markets.size())
        return std::nullopt;
    return static_cast<std::size_t>(chosen);
}

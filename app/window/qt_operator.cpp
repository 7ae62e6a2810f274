#include "app/window/qt_operator.h"

#include <algorithm>
#include <limits>

#include <QByteArray>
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

#include "app/window/box_frame.h"
#include "app/window/input_box.h"
#include "app/window/shown_text.h"
#include "app/window/wait_box.h"

namespace {

// The program's own words, and a text the operator edits: single bytes, as
// the input box gives them back.
QString FromGameText(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToGameText(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The share of the screen's width a path may take before it is elided.
constexpr double PathScreenShare = 0.8;

// Shows the path on the last line of the informative label as it is, never
// broken: where it is wider than the screen allows, it is elided in the
// middle, whole in the tooltip; the text can be selected and copied.
void ShowPathUnbroken(QLabel& label, const QString& lead, const QString& path, const QString& after)
{
    label.setWordWrap(false);
    label.setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QScreen* screen = label.screen() != nullptr ? label.screen() : QGuiApplication::primaryScreen();
    const int widest = screen != nullptr ? static_cast<int>(screen->availableGeometry().width() * PathScreenShare)
                                         : std::numeric_limits<int>::max();
    const QString shown = label.fontMetrics().elidedText(path, Qt::ElideMiddle, widest);
    label.setText(lead + shown + after);
    if (shown != path)
        label.setToolTip(PlainToolTip(path));
}

// A box with one "OK" that Enter, Escape and the close button all choose. With
// no parent it is application modal and Qt centres it on the screen. The
// detail goes below the text; a path, when given, on a line of its own after
// the detail, and what is wrong there after the path.
void ShowBox(QMessageBox::Icon icon, const QString& title, const std::string& text, const QString& detail = QString(),
             const QString& path = QString(), const QString& note = QString())
{
    // The text names markets, sticks and paths as their owners wrote them.
    QMessageBox box(icon, title, ShownText(text), QMessageBox::NoButton);
    // Texts come from files and from what the operator typed; never markup.
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty() || !path.isEmpty()) {
        const QString lead = path.isEmpty() || detail.isEmpty() ? detail : detail + QLatin1Char('\n');
        const QString after = note.isEmpty() ? QString() : QStringLiteral(" (") + note + QLatin1Char(')');
        box.setInformativeText(lead + path + after);
        // The informative text shares the text's format only by a label's
        // guess; a path may hold a "<".
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
            label->setTextFormat(Qt::PlainText);
            if (!path.isEmpty())
                ShowPathUnbroken(*label, lead, path, after);
        }
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    UseDialogFrame(box);
    FitTitle(box);
    box.exec();
}

// How often the choice looks at the disks.
constexpr int PollMilliseconds = 250;

QStringList Items(const std::vector<DiskOption>& options)
{
    QStringList items;
    for (const DiskOption& option : options)
        items << ShownText(option.label) + QStringLiteral(" (") + ShownText(option.folder) + QStringLiteral(")");
    return items;
}

} // namespace

QtOperator::QtOperator(QString applicationTitle) : applicationTitle_(std::move(applicationTitle)) {}

void QtOperator::ShowNotice(const std::string& text)
{
    ShowBox(QMessageBox::NoIcon, applicationTitle_, text);
}

std::string QtOperator::AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText)
{
    InputBox box(FromGameText(caption), FromGameText(prompt), FromGameText(defaultText));
    return ToGameText(box.ask());
}

void QtOperator::showError(const std::string& text, const std::string& detail)
{
    // The detail names a path, which is in the system's own encoding.
    ShowBox(QMessageBox::Critical, applicationTitle_, text, ShownText(detail));
}

void QtOperator::showError(const CommandError& failure)
{
    if (failure.path.empty()) {
        showError(failure.text, failure.detail);
        return;
    }
    // "a:resultfile1 is", then the path on a line of its own.
    const QString name = failure.fileName.empty() ? QString() : FromGameText(failure.fileName) + QStringLiteral(" is");
    ShowBox(QMessageBox::Critical, applicationTitle_, failure.text, name, ShownText(failure.path),
            FromGameText(failure.note));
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
    QPushButton* yes = box.addButton(FromGameText(yesButton), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(FromGameText(noButton), QMessageBox::RejectRole);
    // Enter on a box that just popped up must not replace anything.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    UseDialogFrame(box);
    FitTitle(box);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<std::size_t> QtOperator::ChooseDisk(const std::string& caption,
                                                  const std::function<std::vector<DiskOption>()>& disks)
{
    std::vector<DiskOption> shown = disks();
    QInputDialog box;
    box.setWindowTitle(applicationTitle_);
    box.setLabelText(ShownText(caption));
    // The box makes its one label with the text, guessing the format; a
    // caption may one day name a firm or a market, which is never markup.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setInputMode(QInputDialog::TextInput);
    box.setComboBoxEditable(false);
    box.setComboBoxItems(Items(shown));
    box.setTextValue(Items(shown).value(0));
    UseDialogFrame(box);
    box.setMinimumWidth(TitleBarWidth(box, applicationTitle_));
    auto* combo = box.findChild<QComboBox*>();
    auto* buttons = box.findChild<QDialogButtonBox*>();
    QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;

    // The list follows the disks as they come and go; the one selected stays
    // selected while it is there.
    QTimer timer;
    timer.setInterval(PollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &box, [&] {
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
        combo->setCurrentIndex(kept != shown.end() ? static_cast<int>(kept - shown.begin()) : 0);
        if (ok != nullptr)
            ok->setEnabled(!shown.empty());
    });
    timer.start();
    const int result = box.exec();
    timer.stop();
    if (result != QDialog::Accepted || combo == nullptr)
        return std::nullopt;
    const int chosen = combo->currentIndex();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= shown.size())
        return std::nullopt;
    return static_cast<std::size_t>(chosen);
}

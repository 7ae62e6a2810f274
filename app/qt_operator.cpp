#include "app/qt_operator.h"

#include <QByteArray>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include "app/box_frame.h"
#include "app/input_box.h"

namespace {

QString FromGameText(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToGameText(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// A box with one "OK" that Enter, Escape and the close button all choose. With
// no parent it is application modal and Qt centres it on the screen.
void ShowBox(QMessageBox::Icon icon, const QString& title, const std::string& text, const QString& detail = QString())
{
    QMessageBox box(icon, title, FromGameText(text), QMessageBox::NoButton);
    // Texts come from files and from what the operator typed; never markup.
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty()) {
        box.setInformativeText(detail);
        // The informative text shares the text's format only by a label's
        // guess; a path may hold a "<".
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    UseDialogFrame(box);
    FitTitle(box);
    box.exec();
}

// How often a wait box looks for the disk.
constexpr int PollMilliseconds = 250;

} // namespace

QtOperator::QtOperator(QString applicationTitle) : applicationTitle_(std::move(applicationTitle)) {}

void QtOperator::ShowNotice(const std::string& text)
{
    ShowBox(QMessageBox::NoIcon, applicationTitle_, text);
}

std::string QtOperator::AskText(const std::string& caption, const std::string& prompt,
                                const std::string& defaultText)
{
    InputBox box(FromGameText(caption), FromGameText(prompt), FromGameText(defaultText));
    return ToGameText(box.ask());
}

void QtOperator::showError(const std::string& text, const std::string& detail)
{
    // The detail names a path, which is in the system's own encoding.
    ShowBox(QMessageBox::Critical, applicationTitle_, text, QString::fromLocal8Bit(detail));
}

DiskWaitEnd QtOperator::WaitForDisk(const std::string& text, bool offerUseThisDisk,
                                    const std::function<bool()>& arrived)
{
    if (arrived())
        return DiskWaitEnd::Arrived;
    QMessageBox box(QMessageBox::NoIcon, applicationTitle_, FromGameText(text), QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* use =
        offerUseThisDisk ? box.addButton(QStringLiteral("Use this disk"), QMessageBox::AcceptRole) : nullptr;
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    UseDialogFrame(box);
    FitTitle(box);

    bool hasArrived = false;
    QTimer timer;
    timer.setInterval(PollMilliseconds);
    QObject::connect(&timer, &QTimer::timeout, &box, [&] {
        if (hasArrived || !arrived())
            return;
        hasArrived = true;
        timer.stop();
        box.done(QDialog::Accepted);
    });
    timer.start();
    box.exec();
    if (hasArrived)
        return DiskWaitEnd::Arrived;
    if (use != nullptr && box.clickedButton() == use)
        return DiskWaitEnd::UseThisDisk;
    return DiskWaitEnd::Cancelled;
}

bool QtOperator::Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton)
{
    QMessageBox box(QMessageBox::Question, applicationTitle_, FromGameText(text), QMessageBox::NoButton);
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

std::optional<std::size_t> QtOperator::ChooseDisk(const std::string& caption, const std::vector<DiskOption>& options)
{
    QStringList items;
    for (const DiskOption& option : options)
        items << QString::fromLocal8Bit(option.label.c_str()) + QStringLiteral(" (") +
                     QString::fromLocal8Bit(option.folder.c_str()) + QStringLiteral(")");
    QInputDialog box;
    box.setWindowTitle(applicationTitle_);
    box.setLabelText(FromGameText(caption));
    // The box makes its one label with the text, guessing the format; a
    // caption may one day name a firm or a market, which is never markup.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setInputMode(QInputDialog::TextInput);
    box.setComboBoxEditable(false);
    box.setComboBoxItems(items);
    box.setTextValue(items.value(0));
    UseDialogFrame(box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    const qsizetype chosen = items.indexOf(box.textValue());
    if (chosen < 0)
        return std::nullopt;
    return static_cast<std::size_t>(chosen);
}

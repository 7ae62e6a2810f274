#include "app/qt_operator.h"

#include <QByteArray>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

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

#include "app/window/wait_box.h"

#include <QPushButton>
#include <QRect>
#include <QShowEvent>

#include "app/game_text.h"
#include "app/window/box_frame.h"

namespace {

// How often the box looks for the disk.
constexpr int PollMilliseconds = 250;

// No button of the box is the default, nor becomes it when it takes the
// focus: an Enter meant for the notice before must not end the wait.
void ClearDefaults(QMessageBox& box)
{
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

} // namespace

WaitBox::WaitBox(const QString& title, const QString& text, bool offerUseThisDisk, const QString& stopText,
                 std::function<bool()> arrived)
    : QMessageBox(QMessageBox::NoIcon, title, text, QMessageBox::NoButton),
      stopText_(stopText),
      arrived_(std::move(arrived))
{
    setTextFormat(Qt::PlainText);
    if (offerUseThisDisk)
        use_ = addButton(QStringLiteral("Use this disk"), QMessageBox::AcceptRole);
    QPushButton* cancel = addButton(QMessageBox::Cancel);
    setEscapeButton(cancel);
    ClearDefaults(*this);
    UseDialogFrame(*this);
    FitTitle(*this);
    timer_.setInterval(PollMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
}

DiskWaitEnd WaitBox::run()
{
    timer_.start();
    for (;;) {
        exec();
        if (hasArrived_)
            return DiskWaitEnd::Arrived;
        if (use_ != nullptr && clickedButton() == use_)
            return DiskWaitEnd::UseThisDisk;
        if (stopText_.isEmpty())
            return DiskWaitEnd::Cancelled;
        // Cancel, Escape or the close button after files were written: the
        // command stops only on a second word. The disk is not looked for
        // meanwhile; the wait box comes again on "Keep waiting".
        asking_ = true;
        // Shown again where it was: some window managers would place it anew.
        const QRect where = geometry();
        const bool stop = AskStop(windowTitle(), stopText_);
        asking_ = false;
        setGeometry(where);
        if (stop)
            return DiskWaitEnd::Cancelled;
        if (arrived_())
            return DiskWaitEnd::Arrived;
    }
}

void WaitBox::look()
{
    // While the stop question is open the operator decides first.
    if (asking_ || hasArrived_ || !isVisible() || !arrived_())
        return;
    hasArrived_ = true;
    timer_.stop();
    done(QDialog::Accepted);
}

void WaitBox::showEvent(QShowEvent* event)
{
    // The button box makes its first accept button the default as it is
    // shown; that is undone here, after it.
    QMessageBox::showEvent(event);
    ClearDefaults(*this);
    // No button has the focus when the box opens: Space, like Enter, must not
    // press "Use this disk" or "Cancel" by accident. Tab reaches them.
    setFocus(Qt::ActiveWindowFocusReason);
}

bool WaitBox::AskStop(const QString& title, const QString& stopText)
{
    // The question goes in the text's own label, below the text: the label
    // then sizes the box, and neither line is wrapped before it must be.
    QMessageBox box(QMessageBox::Warning, title, stopText + QStringLiteral("\n\n") + FormedText(StopQuestion),
                    QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* keep = box.addButton(QStringLiteral("Keep waiting"), QMessageBox::RejectRole);
    QPushButton* stop = box.addButton(QStringLiteral("Stop"), QMessageBox::AcceptRole);
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    UseDialogFrame(box);
    FitTitle(box);
    box.exec();
    return box.clickedButton() == stop;
}

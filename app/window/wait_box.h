// The window's wait for a disk: "Cancel" and maybe "Use this disk", none the
// default and none with the focus when it opens, so Enter, Return and Space do
// nothing; it closes by itself once the disk is there,
// and asks once more before Cancel ends it where files were written. It looks
// for no disk itself (the caller's arrived() does) and runs no command.
#pragma once

#include <functional>

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include "game/operator.h"

class QPushButton;
class QShowEvent;

class WaitBox : public QMessageBox {
public:
    // stopText: what stays as it is if the command stops, as the stop
    // question shows it; empty where Cancel ends the wait at once.
    WaitBox(const QString& title, const QString& text, bool offerUseThisDisk, const QString& stopText,
            std::function<bool()> arrived);

    // Shows the box until the disk is there or the operator ends the wait;
    // arrived() is asked four times a second while no question is open.
    DiskWaitEnd run();

    // The box that asks before the command stops: stopText, a blank line and
    // StopQuestion, "Keep waiting" (the default, and Escape) and "Stop". True
    // on "Stop".
    static bool AskStop(const QString& title, const QString& stopText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString stopText_;
    std::function<bool()> arrived_;
    QPushButton* use_ = nullptr;
    QTimer timer_;
    bool hasArrived_ = false;
    bool asking_ = false;

    void look();
};

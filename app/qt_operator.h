// The operator as the window shows it: the notice, the input box, the wait
// for a disk, the choice of a disk and the error box, each modal and centred
// on the screen, all but the input box under the application title. The
// game's texts are single bytes and shown as Latin-1. It runs no command and
// catches nothing; the window does that.
#pragma once

#include <QString>

#include "game/operator.h"

class QtOperator : public Operator {
public:
    explicit QtOperator(QString applicationTitle);

    void ShowNotice(const std::string& text) override;
    std::string AskText(const std::string& caption, const std::string& prompt,
                        const std::string& defaultText) override;
    // A box with the text, "Cancel" and, where offered, "Use this disk", which
    // closes by itself once the disk is there: a timer looks four times a
    // second while the box's own event loop runs.
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk,
                            const std::function<bool()>& arrived) override;
    // A box with the caption, a list of "LABEL (FOLDER)", "OK" and "Cancel".
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::vector<DiskOption>& options) override;
    // A question box with the text as plain text and the two buttons; the no
    // button is the default, and Escape and the close button choose it too.
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;

    // The error box: the text as given (the full stop is already there), the
    // stop icon and one "OK"; the detail, when there is one, as the box's
    // informative text below it.
    void showError(const std::string& text, const std::string& detail = {});

    const QString& applicationTitle() const { return applicationTitle_; }

private:
    QString applicationTitle_;
};

// The operator as the window shows it: the notice, the input box, the wait
// for a disk with its stop question, the choice of a disk and the error box,
// each modal and centred, all but the input box under the application title.
// Every text a box shows that may hold outside text (a market name, a label,
// a path) goes through ShownText; what is typed in the input box is kept in
// UTF-8 (GameBytes). It runs no command and catches nothing; the window does.
#pragma once

#include <QString>

#include "app/command_runner.h"
#include "game/operator.h"

class QtOperator : public Operator {
public:
    explicit QtOperator(QString applicationTitle);

    void ShowNotice(const std::string& text) override;
    // The notice with "Cancel" beside "OK": Enter is OK, Escape and the close
    // button Cancel.
    bool ShowNoticeWithCancel(const std::string& text) override;
    // The input box: what OK leaves in its field in UTF-8, cut to 255 bytes
    // between two characters; the default's own bytes where the field holds
    // it unchanged, and on every other way out.
    std::string AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText) override;
    // A WaitBox: the text, "Cancel" and, where offered, "Use this disk", with
    // no default button; it closes by itself once the disk is there.
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                            const std::function<bool()>& arrived) override;
    // A box with the caption, a list of "LABEL: HOLDS (FOLDER)", "OK" and
    // "Cancel"; a timer refreshes the list four times a second while it is
    // open, and closes the box with the due firm's disk once it is the only
    // one in. Cancel after files were written asks the stop question.
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::string& stopText,
                                          const std::function<std::vector<DiskOption>()>& disks) override;
    // A box with the caption, the markets as a list, "OK" and "Cancel".
    std::optional<std::size_t> ChooseMarket(const std::string& caption,
                                            const std::vector<std::string>& markets) override;
    // A question box with the text as plain text and the two buttons; the no
    // button is the default, and Escape and the close button choose it too.
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;

    // The error box: the text as given (the full stop is already there), the
    // stop icon and one "OK"; the detail, when there is one, as the box's
    // informative text below it.
    void showError(const std::string& text, const std::string& detail = {});
    // The error box of a failed command: below the text, the file's name and,
    // on lines of its own, its path, whole (see ErrorBox), with the system's
    // words for a number after it.
    void showError(const CommandError& failure);

    const QString& applicationTitle() const { return applicationTitle_; }

private:
    QString applicationTitle_;
};

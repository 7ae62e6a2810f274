// The operator as the commands see it: a notice to dismiss, a text to ask
// for, a yes/no question, a wait for a disk and a choice among disks. The
// window, the text mode and the tests' scripted operator implement it; the
// commands use nothing else of the user interface.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// How a wait for a disk ended.
enum class DiskWaitEnd { Arrived, Cancelled, UseThisDisk };

// One disk the operator may choose as drive a:.
struct DiskOption {
    std::string label;
    std::string folder;
    // What it holds, as the choice shows it: "firm 3 of Harbour", "no firm file".
    std::string holds;
    // It holds the firm whose disk is due.
    bool due = false;

    bool operator==(const DiskOption&) const = default;
};

class Operator {
public:
    virtual ~Operator() = default;

    // Shows the text and returns once the operator has dismissed it.
    virtual void ShowNotice(const std::string& text) = 0;

    // The same notice before something is written, with a way back: true on
    // OK (the default: Enter, and the end of the input), false on Cancel,
    // Escape or closing the box.
    virtual bool ShowNoticeWithCancel(const std::string& text) = 0;

    // Asks for a text. Returns what was typed on OK (blanks kept, possibly
    // empty, at most 255 characters) and the default text on any other way out.
    virtual std::string AskText(const std::string& caption, const std::string& prompt,
                                const std::string& defaultText) = 0;

    // Shows the text until arrived() says the awaited disk is there (asked at
    // least twice a second, and at once whenever the operator acts), or until
    // the operator cancels or, where offerUseThisDisk, chooses "Use this disk".
    // Nothing the operator types or presses by accident ends it: there is no
    // default answer. stopText, when not empty, says what the command has
    // already written (see WrittenFirmsText): Cancel then asks once more, with
    // stopText and StopQuestion, and the wait ends only on "Stop"; "Keep
    // waiting" is that question's default. The disk is not looked for while
    // the question is open.
    virtual DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                                    const std::function<bool()>& arrived) = 0;

    // Asks which disk is drive a:. disks() gives the disks in the computer
    // now (at least two when the question opens), each with what it holds;
    // the operator asks it again while the question is open and shows the
    // disks as they come and go. A disk of the due firm is chosen at first,
    // and where exactly one is due after the disks changed, the question
    // closes by itself with it. Returns the index of the one chosen in the
    // list that the last call of disks() gave, or nothing on Cancel. stopText:
    // as for WaitForDisk, Cancel then asks once more before it is taken.
    virtual std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::string& stopText,
                                                  const std::function<std::vector<DiskOption>()>& disks) = 0;

    // Asks which of several markets of the same name is meant; each entry
    // names one with when it was started and how far it got. Returns the
    // index of the one chosen, or nothing on Cancel. The text mode asks
    // nothing and returns nothing: there the command line picks the market.
    virtual std::optional<std::size_t> ChooseMarket(const std::string& caption,
                                                    const std::vector<std::string>& markets) = 0;

    // Asks the question with two buttons; true for yesButton. noButton is the
    // default, and every other way out (Escape, closing the box, the end of
    // the input) means no, so that nothing is done by accident.
    virtual bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) = 0;
};

// The question after the text of what stays, when the operator cancels a
// wait after the command has written files.
inline constexpr const char* StopQuestion = "Stop here and leave the disks as they are?";

// The longest text an input box accepts.
inline constexpr std::size_t MaxAskTextLength = 255;

// An operator for the tests: it records every notice, input box, question,
// wait and choice in order and answers the input boxes, questions and choices
// from a script. A scripted answer of nullopt leaves the box like Cancel, so
// the default text comes back; a scripted choice of nullopt cancels the choice.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/operator.h"

struct OperatorEvent {
    enum class Kind { Notice, Ask, Wait, Choose, Confirm };
    Kind kind;
    std::string text;                 // the notice's, the wait's or the question's text, or the caption
    std::string prompt;               // input box: the prompt; question: the yes button
    std::string defaultText;          // input box: the default text; question: the no button
    bool offerUseThisDisk = false;    // wait only
    std::vector<DiskOption> options;  // choice only

    bool operator==(const OperatorEvent&) const = default;
};

OperatorEvent Notice(std::string text);
OperatorEvent Ask(std::string caption, std::string prompt, std::string defaultText);
OperatorEvent Wait(std::string text, bool offerUseThisDisk = false);
OperatorEvent Choose(std::string caption, std::vector<DiskOption> options);
OperatorEvent Question(std::string text, std::string yesButton, std::string noButton);

class ScriptedOperator : public Operator {
public:
    ScriptedOperator() = default;
    explicit ScriptedOperator(std::vector<std::optional<std::string>> answers);

    void ShowNotice(const std::string& text) override;
    std::string AskText(const std::string& caption, const std::string& prompt,
                        const std::string& defaultText) override;
    // Runs onWait, which may end the wait itself (Cancel, "Use this disk");
    // otherwise the disk must have arrived by then, or the test is at fault.
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk,
                            const std::function<bool()>& arrived) override;
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::vector<DiskOption>& options) override;
    // Answers from confirmations, front first; a question the script has no
    // answer for fails the test.
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;

    // Runs after a notice is recorded, as if the operator acted before
    // dismissing it (swapped a disk, pulled it out, ...).
    std::function<void(const std::string& notice)> onNotice;
    // Runs when a wait begins, as the operator acting on it (inserting a disk).
    std::function<std::optional<DiskWaitEnd>(const std::string& text)> onWait;

    std::vector<OperatorEvent> events;
    std::deque<std::optional<std::string>> answers;
    std::deque<std::optional<std::size_t>> choices;
    std::deque<bool> confirmations;
};

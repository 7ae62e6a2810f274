// An operator for the tests: it records every notice, input box, question,
// wait and choice in order and answers the input boxes, questions, choices
// and stop questions from a script. A scripted answer of nullopt leaves the
// box like Cancel, so the default text comes back; a scripted choice of
// nullopt cancels the choice.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/operator.h"

struct OperatorEvent {
    enum class Kind { Notice, Ask, Wait, Choose, Confirm, NoticeWithCancel, ChooseMarket };
    Kind kind;
    std::string text;                 // the notice's, the wait's or the question's text, or the caption
    std::string prompt;               // input box: the prompt; question: the yes button
    std::string defaultText;          // input box: the default text; question: the no button
    bool offerUseThisDisk = false;    // wait only
    std::vector<DiskOption> options;  // choice only: the disks it opened with
    std::string stopText;             // wait and choice: what stays if the operator stops
    std::vector<std::string> markets; // choice of a market only

    bool operator==(const OperatorEvent&) const = default;
};

// For GoogleTest's messages: the event's kind and texts.
void PrintTo(const OperatorEvent& event, std::ostream* out);

OperatorEvent Notice(std::string text);
OperatorEvent Ask(std::string caption, std::string prompt, std::string defaultText);
OperatorEvent Wait(std::string text, bool offerUseThisDisk = false, std::string stopText = {});
OperatorEvent Choose(std::string caption, std::vector<DiskOption> options, std::string stopText = {});
OperatorEvent Question(std::string text, std::string yesButton, std::string noButton);
OperatorEvent NoticeWithCancel(std::string text);
OperatorEvent ChooseMarket(std::string caption, std::vector<std::string> markets);

class ScriptedOperator : public Operator {
public:
    ScriptedOperator() = default;
    explicit ScriptedOperator(std::vector<std::optional<std::string>> answers);

    void ShowNotice(const std::string& text) override;
    std::string AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText) override;
    // Runs onWait, which may end the wait itself (Cancel, "Use this disk");
    // otherwise the disk must have arrived by then, or the test is at fault.
    // A Cancel where stopText is not empty takes the next of stopAnswers
    // (none left: "Stop"); on "Keep waiting" onWait runs again.
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                            const std::function<bool()>& arrived) override;
    // Records the disks it opens with, runs onChoose (the operator swapping
    // disks while it is open), then answers from choices, an index into the
    // disks as they are then. A Cancel where stopText is not empty takes the
    // next of stopAnswers (none left: "Stop"); on "Keep waiting" the next
    // choice answers.
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::string& stopText,
                                          const std::function<std::vector<DiskOption>()>& disks) override;
    // Records it and runs onNotice; answers from noticeCancels, true for
    // Cancel (none left: OK).
    bool ShowNoticeWithCancel(const std::string& text) override;
    // Answers from marketChoices; a question the script has no answer for
    // fails the test.
    std::optional<std::size_t> ChooseMarket(const std::string& caption,
                                            const std::vector<std::string>& markets) override;
    // Answers from confirmations, front first; a question the script has no
    // answer for fails the test.
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;

    // Runs after a notice is recorded, as if the operator acted before
    // dismissing it (swapped a disk, pulled it out, ...).
    std::function<void(const std::string& notice)> onNotice;
    // Runs when a wait begins, as the operator acting on it (inserting a disk).
    std::function<std::optional<DiskWaitEnd>(const std::string& text)> onWait;
    // How the operator ends each wait, in turn, before onWait is asked; a
    // wait with none left and no onWait fails the test unless its disk is in.
    std::deque<DiskWaitEnd> waitEnds;
    // Runs while a choice is open.
    std::function<void()> onChoose;

    std::vector<OperatorEvent> events;
    std::deque<std::optional<std::string>> answers;
    std::deque<std::optional<std::size_t>> choices;
    // The answers to the stop question, in order: true is "Stop".
    std::deque<bool> stopAnswers;
    // How many times the stop question was asked.
    int stopQuestions = 0;
    std::deque<bool> confirmations;
    std::deque<bool> noticeCancels;
    std::deque<std::optional<std::size_t>> marketChoices;
};

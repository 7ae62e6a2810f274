/*
 * Plays the operator from queues that a test fills, and logs each prompt as an OperatorEvent. Each
 * method first appends its event, built by the free function of the matching kind, then runs any
 * hook, and last takes its answer from the front of its queue. Waits and disk choices share
 * stopAnswers and stopQuestions, so the answers there must be in the order in which the cancels
 * come. Where a needed answer is missing, std::logic_error is thrown, with the event already in
 * the log.
 */
#include "tests/support/scripted_operator.h"

#include <stdexcept>

void PrintTo(const OperatorEvent& event, std::ostream* out)
{
    // Indexed by the enum's value, so the names must stay in the order of OperatorEvent::Kind.
    // Confirm prints as "Question", the name of the function that builds it.
    static const char* const kinds[] = {"Notice",           "Ask",         "Wait", "Choose", "Question",
                                        "NoticeWithCancel", "ChooseMarket"};
    *out << kinds[static_cast<int>(event.kind)] << "(\"" << event.text << "\"";
    if (event.kind == OperatorEvent::Kind::Ask || event.kind == OperatorEvent::Kind::Confirm)
        *out << ", \"" << event.prompt << "\", \"" << event.defaultText << "\"";
    if (event.kind == OperatorEvent::Kind::Wait)
        *out << ", " << (event.offerUseThisDisk ? "use" : "no use") << ", \"" << event.stopText << "\"";
    for (const DiskOption& option : event.options)
        *out << ", " << option.label << ": " << option.holds << (option.due ? " [due]" : "") << " (" << option.folder
             << ")";
    if (event.kind == OperatorEvent::Kind::Choose && !event.stopText.empty())
        *out << ", stop \"" << event.stopText << "\"";
    for (const std::string& market : event.markets)
        *out << ", \"" << market << "\"";
    *out << ")";
}

OperatorEvent Notice(std::string text)
{
    // The values follow the order of OperatorEvent's fields, so a new or moved field means
    // changing each of these builders.
    return {OperatorEvent::Kind::Notice, std::move(text), {}, {}, false, {}, {}, {}};
}

OperatorEvent Ask(std::string caption, std::string prompt, std::string defaultText)
{
    return {OperatorEvent::Kind::Ask, std::move(caption), std::move(prompt), std::move(defaultText), false, {}, {}, {}};
}

OperatorEvent Wait(std::string text, bool offerUseThisDisk, std::string stopText)
{
    return {OperatorEvent::Kind::Wait, std::move(text), {}, {}, offerUseThisDisk, {}, std::move(stopText), {}};
}

OperatorEvent Choose(std::string caption, std::vector<DiskOption> options, std::string stopText)
{
    return {OperatorEvent::Kind::Choose, std::move(caption),  {}, {}, false,
            std::move(options),          std::move(stopText), {}};
}

OperatorEvent Question(std::string text, std::string yesButton, std::string noButton)
{
    return {
        OperatorEvent::Kind::Confirm, std::move(text), std::move(yesButton), std::move(noButton), false, {}, {}, {}};
}

OperatorEvent NoticeWithCancel(std::string text)
{
    return {OperatorEvent::Kind::NoticeWithCancel, std::move(text), {}, {}, false, {}, {}, {}};
}

OperatorEvent ChooseMarket(std::string caption, std::vector<std::string> markets)
{
    return {OperatorEvent::Kind::ChooseMarket, std::move(caption), {}, {}, false, {}, {}, std::move(markets)};
}

ScriptedOperator::ScriptedOperator(std::vector<std::optional<std::string>> scripted)
    : answers(scripted.begin(), scripted.end())
{
}

void ScriptedOperator::ShowNotice(const std::string& text)
{
    events.push_back(Notice(text));
    if (onNotice)
        onNotice(text);
}

std::string ScriptedOperator::AskText(const std::string& caption, const std::string& prompt,
                                      const std::string& defaultText)
{
    events.push_back(Ask(caption, prompt, defaultText));
    // An input box the script did not foresee is a fault of the test itself.
    if (answers.empty())
        throw std::logic_error("the script has no answer for \"" + caption + "\"");
    // Two levels of absence: an empty queue has thrown above, while a queued nullopt means Cancel
    // and yields the default text.
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer)
        return defaultText;
    // Only a scripted answer is cut to the length limit; the default text comes back whole.
    return answer->substr(0, MaxAskTextLength);
}

DiskWaitEnd ScriptedOperator::WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                                          const std::function<bool()>& arrived)
{
    events.push_back(Wait(text, offerUseThisDisk, stopText));
    // Each pass takes one end, from waitEnds while it lasts and then from onWait. With neither
    // left, the loop ends and the disk itself decides.
    while (onWait || !waitEnds.empty()) {
        std::optional<DiskWaitEnd> end;
        if (!waitEnds.empty()) {
            end = waitEnds.front();
            waitEnds.pop_front();
        } else {
            end = onWait(text);
        }
        // onWait returned nullopt: it may have put a disk in but did not end the wait, so
        // arrived() is asked below.
        if (!end)
            break;
        // A scripted end is returned as it is, without asking arrived(). Only a Cancel with a stop
        // text goes on to the stop question.
        if (*end != DiskWaitEnd::Cancelled || stopText.empty())
            return *end;
        ++stopQuestions;
        // With two Cancels in waitEnds and stopAnswers {false, true}, the first Cancel keeps
        // waiting and the second stops, leaving stopQuestions at 2.
        const bool stop = stopAnswers.empty() || stopAnswers.front();
        if (!stopAnswers.empty())
            stopAnswers.pop_front();
        if (stop)
            return DiskWaitEnd::Cancelled;
    }
    // A wait that the script lets run on with no disk coming would never end.
    if (!arrived())
        throw std::logic_error("the script never ends the wait \"" + text + "\"");
    return DiskWaitEnd::Arrived;
}

std::optional<std::size_t> ScriptedOperator::ChooseDisk(const std::string& caption, const std::string& stopText,
                                                        const std::function<std::vector<DiskOption>()>& disks)
{
    // The event holds the disks as they were before onChoose could swap them.
    events.push_back(Choose(caption, disks(), stopText));
    if (onChoose) {
        onChoose();
        // Called for its effect alone: the caller's function lists the disks again after the swap,
        // and the scripted index refers to that later list.
        disks();
    }
    for (;;) {
        if (choices.empty())
            throw std::logic_error("the script has no choice for \"" + caption + "\"");
        const std::optional<std::size_t> choice = choices.front();
        choices.pop_front();
        // An index is returned without a range check. A nullopt cancels at once when there is no
        // stop text; otherwise the stop question comes first.
        if (choice || stopText.empty())
            return choice;
        ++stopQuestions;
        const bool stop = stopAnswers.empty() || stopAnswers.front();
        if (!stopAnswers.empty())
            stopAnswers.pop_front();
        // On "Keep waiting" the loop takes the next entry of choices, so a script needs one more
        // choice after each such answer.
        if (stop)
            return std::nullopt;
    }
}

bool ScriptedOperator::ShowNoticeWithCancel(const std::string& text)
{
    events.push_back(NoticeWithCancel(text));
    if (onNotice)
        onNotice(text);
    const bool cancel = !noticeCancels.empty() && noticeCancels.front();
    if (!noticeCancels.empty())
        noticeCancels.pop_front();
    // The script holds true for Cancel, but the caller gets true for OK.
    return !cancel;
}

std::optional<std::size_t> ScriptedOperator::ChooseMarket(const std::string& caption,
                                                          const std::vector<std::string>& markets)
{
    // The :: reaches the free function that builds the event; the plain name would find this
    // method instead.
    events.push_back(::ChooseMarket(caption, markets));
    if (marketChoices.empty())
        throw std::logic_error("the script has no market for \"" + caption + "\"");
    const std::optional<std::size_t> choice = marketChoices.front();
    marketChoices.pop_front();
    return choice;
}

bool ScriptedOperator::Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton)
{
    events.push_back(Question(text, yesButton, noButton));
    if (confirmations.empty())
        throw std::logic_error("the script has no answer to \"" + text + "\"");
    const bool yes = confirmations.front();
    confirmations.pop_front();
    return yes;
}

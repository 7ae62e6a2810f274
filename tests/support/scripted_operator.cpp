#include "tests/support/scripted_operator.h"

#include <stdexcept>

OperatorEvent Notice(std::string text)
{
    return {OperatorEvent::Kind::Notice, std::move(text), {}, {}, false, {}};
}

OperatorEvent Ask(std::string caption, std::string prompt, std::string defaultText)
{
    return {OperatorEvent::Kind::Ask, std::move(caption), std::move(prompt), std::move(defaultText), false, {}};
}

OperatorEvent Wait(std::string text, bool offerUseThisDisk)
{
    return {OperatorEvent::Kind::Wait, std::move(text), {}, {}, offerUseThisDisk, {}};
}

OperatorEvent Choose(std::string caption, std::vector<DiskOption> options)
{
    return {OperatorEvent::Kind::Choose, std::move(caption), {}, {}, false, std::move(options)};
}

OperatorEvent Question(std::string text, std::string yesButton, std::string noButton)
{
    return {OperatorEvent::Kind::Confirm, std::move(text), std::move(yesButton), std::move(noButton), false, {}};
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
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    if (!answer)
        return defaultText;
    return answer->substr(0, MaxAskTextLength);
}

DiskWaitEnd ScriptedOperator::WaitForDisk(const std::string& text, bool offerUseThisDisk,
                                          const std::function<bool()>& arrived)
{
    events.push_back(Wait(text, offerUseThisDisk));
    if (onWait) {
        const std::optional<DiskWaitEnd> end = onWait(text);
        if (end)
            return *end;
    }
    // A wait that the script lets run on with no disk coming would never end.
    if (!arrived())
        throw std::logic_error("the script never ends the wait \"" + text + "\"");
    return DiskWaitEnd::Arrived;
}

std::optional<std::size_t> ScriptedOperator::ChooseDisk(const std::string& caption,
                                                        const std::vector<DiskOption>& options)
{
    events.push_back(Choose(caption, options));
    if (choices.empty())
        throw std::logic_error("the script has no choice for \"" + caption + "\"");
    const std::optional<std::size_t> choice = choices.front();
    choices.pop_front();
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

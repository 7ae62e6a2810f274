#include "tests/support/scripted_operator.h"

#include <stdexcept>

OperatorEvent Notice(std::string text)
{
    return {OperatorEvent::Kind::Notice, std::move(text), {}, {}};
}

OperatorEvent Ask(std::string caption, std::string prompt, std::string defaultText)
{
    return {OperatorEvent::Kind::Ask, std::move(caption), std::move(prompt), std::move(defaultText)};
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

// An operator for the tests: it records every notice and input box in order
// and answers the input boxes from a script. A scripted answer of nullopt
// leaves the box like Cancel, so the default text comes back.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/operator.h"

struct OperatorEvent {
    enum class Kind { Notice, Ask };
    Kind kind;
    std::string text;         // the notice's text, or the input box's caption
    std::string prompt;       // input box only
    std::string defaultText;  // input box only

    bool operator==(const OperatorEvent&) const = default;
};

OperatorEvent Notice(std::string text);
OperatorEvent Ask(std::string caption, std::string prompt, std::string defaultText);

class ScriptedOperator : public Operator {
public:
    ScriptedOperator() = default;
    explicit ScriptedOperator(std::vector<std::optional<std::string>> answers);

    void ShowNotice(const std::string& text) override;
    std::string AskText(const std::string& caption, const std::string& prompt,
                        const std::string& defaultText) override;

    // Runs after a notice is recorded, as if the operator acted before
    // dismissing it (swapped a disk, pulled it out, ...).
    std::function<void(const std::string& notice)> onNotice;

    std::vector<OperatorEvent> events;
    std::deque<std::optional<std::string>> answers;
};

// The operator as the commands see it: a notice to dismiss and a text to ask for.
// The window, the text mode and the tests' scripted operator implement it; the
// commands use nothing else of the user interface.
#pragma once

#include <string>

class Operator {
public:
    virtual ~Operator() = default;

    // Shows the text and returns once the operator has dismissed it.
    virtual void ShowNotice(const std::string& text) = 0;

    // Asks for a text. Returns what was typed on OK (blanks kept, possibly
    // empty, at most 255 characters) and the default text on any other way out.
    virtual std::string AskText(const std::string& caption, const std::string& prompt,
                                const std::string& defaultText) = 0;
};

// The longest text an input box accepts.
inline constexpr std::size_t MaxAskTextLength = 255;

// The operator in text mode: notices and input boxes as lines on a stream
// pair, so the game can be played in a terminal or driven by a script. Every
// line it prints ends in LF, and the output is flushed before every read.
// It knows nothing of the menu; see console.h.
#pragma once

#include <iosfwd>
#include <string>

#include "game/operator.h"

class ConsoleOperator : public Operator {
public:
    ConsoleOperator(std::istream& in, std::ostream& out);

    // Prints the text on a line of its own, then reads one line (whatever it
    // holds) or the end of input, which dismisses it.
    void ShowNotice(const std::string& text) override;

    // Prints the caption, then the prompt with the default text in brackets,
    // and reads one line: the answer as typed, cut to 255 characters. A line
    // holding only the escape character, or the end of input, is Cancel.
    std::string AskText(const std::string& caption, const std::string& prompt,
                        const std::string& defaultText) override;

    // Flushes the output and reads one line without its line end (LF, or
    // CR LF); false at the end of input.
    bool readLine(std::string& line);

private:
    std::istream& in_;
    std::ostream& out_;
};

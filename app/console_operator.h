// The operator in text mode: notices and input boxes as lines on a stream
// pair, so the game can be played in a terminal or driven by a script. Every
// text it is handed is printed through TerminalText; every line ends in LF,
// and the output is flushed before every read; at a terminal a notice instead
// ends in " [Enter]" on the line it waits on. It knows nothing of the menu;
// see console.h.
#pragma once

#include <iosfwd>
#include <string>

#include "game/operator.h"

class ConsoleOperator : public Operator {
public:
    // atTerminal: the input is a person at a terminal, who needs to see where
    // the program waits; a script or a file gets the plain line contract.
    // inputDescriptor: the descriptor the input stream reads, so that a wait
    // can look for a line without blocking; -1 when there is none (a wait
    // then reads lines as they come, without blocking only where the stream
    // holds them already).
    ConsoleOperator(std::istream& in, std::ostream& out, bool atTerminal = false, int inputDescriptor = -1);

    bool atTerminal() const { return atTerminal_; }

    // Prints the text on a line of its own, then reads one line (whatever it
    // holds) or the end of input, which dismisses it. At a terminal the line
    // ends in " [Enter]" and the person's Enter ends it.
    void ShowNotice(const std::string& text) override;

    // Prints the caption, then the prompt with the default text in brackets,
    // and reads one line: the answer as typed, cut to 255 characters. A line
    // holding only the escape character, or the end of input, is Cancel.
    std::string AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText) override;

    // Prints the text on a line of its own, then looks for the disk at least
    // twice a second. A line read meanwhile makes it look again at once; the
    // line "use" (any case) takes the disk that is in, where offered; a line
    // holding only the escape character, or the end of input, is Cancel.
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk,
                            const std::function<bool()>& arrived) override;

    // Prints the caption, one line "N LABEL (FOLDER)" per disk numbered from
    // 1, then "choice [1]", and reads one line: a number picks that disk, an
    // empty line the first; the escape character or the end of input is
    // Cancel. Anything else is asked again.
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::vector<DiskOption>& options) override;

    // Prints the text on a line of its own, then "YES/NO [NO]" with the two
    // buttons' captions ("Replace/Keep it [Keep it]"), and reads one line: the
    // yes caption typed in any case is yes; anything else, an empty line and
    // the end of input are no.
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;

    // Flushes the output and reads one line without its line end (LF, or
    // CR LF); false at the end of input, after which, at a terminal, the
    // output goes on at the start of a line.
    bool readLine(std::string& line);

private:
    std::istream& in_;
    std::ostream& out_;
    bool atTerminal_;
    int inputDescriptor_;

    // Whether a line (or the end of input) can be read without waiting longer
    // than the given time.
    bool inputReady(int milliseconds);
};

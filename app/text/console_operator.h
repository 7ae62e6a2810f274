// The operator in text mode: notices and input boxes as lines on a stream
// pair, so the game can be played in a terminal or driven by a script. Every
// text it is handed is printed through TerminalText; every line ends in LF,
// and the output is flushed before every read; at a terminal a notice instead
// ends in " [Enter]" and a prompt in ": " on the line it waits on. It knows
// nothing of the menu; see console.h.
#pragma once

#include <iosfwd>
#include <string>

#include "game/operator.h"
#include "game/outside_text.h"

class ConsoleOperator : public Operator {
public:
    // atTerminal: the input is a person at a terminal, who needs to see where
    // the program waits; a script or a file gets the plain line contract.
    // inputDescriptor: the descriptor the input stream reads, so that a wait
    // can look for a line without blocking; -1 when there is none (a wait
    // then reads lines as they come, without blocking only where the stream
    // holds them already).
    // charset: what the output's terminal takes, for the texts from outside
    // (see TerminalText).
    ConsoleOperator(std::istream& in, std::ostream& out, bool atTerminal = false, int inputDescriptor = -1,
                    TerminalCharset charset = TerminalCharset::SingleBytes);

    bool atTerminal() const { return atTerminal_; }

    // Prints the text on a line of its own, then reads one line (whatever it
    // holds) or the end of input, which dismisses it. At a terminal the line
    // ends in " [Enter]" and the person's Enter ends it.
    void ShowNotice(const std::string& text) override;

    // Prints the text on a line of its own and reads one line: a line holding
    // only the escape character is Cancel; any other line, and the end of
    // input, is OK. At a terminal the line ends in " [Enter; Esc then Enter
    // cancels]".
    bool ShowNoticeWithCancel(const std::string& text) override;

    // Prints the caption, then the prompt with the default text in brackets,
    // and reads one line: the answer as typed, cut to 255 bytes between two characters. A line
    // holding only the escape character, or the end of input, is Cancel. At a
    // terminal the prompt ends in ": " and the answer is typed on its line.
    std::string AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText) override;

    // Prints the text on a line of its own (at a terminal followed by what
    // may be typed), then looks for the disk at least twice a second. A line
    // read meanwhile makes it look again at once; the line "use" (any case)
    // takes the disk that is in, where offered; a line holding only the
    // escape character is Cancel, the end of input too. Any other line that
    // is not empty says it is not understood. Where stopText is not empty,
    // Cancel prints it, StopQuestion and "stop or keep waiting [keep
    // waiting]", and stops only on the line "stop" (any case) or the end of
    // input; otherwise the wait line comes again.
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                            const std::function<bool()>& arrived) override;

    // Prints the caption, one line "N LABEL: HOLDS (FOLDER)" per disk
    // numbered from 1, then "choice [N]" with the first disk of the due firm
    // (else 1), and reads one line: a number picks that disk, an empty line
    // the one in brackets; the escape character or the end of input is
    // Cancel, which after files were written asks the stop question first.
    // Anything else is asked again. When the disks change, the list is
    // printed again, and a line read just then is not taken; where the due
    // firm's disk is then the only one, "Taken: N LABEL: HOLDS (FOLDER)" and
    // it is the answer.
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::string& stopText,
                                          const std::function<std::vector<DiskOption>()>& disks) override;

    // Asks nothing: in text mode the command line picks the market
    // (--market). Returns nothing.
    std::optional<std::size_t> ChooseMarket(const std::string& caption,
                                            const std::vector<std::string>& markets) override;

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
    TerminalCharset charset_;

    // A text from outside as the terminal may show it.
    std::string printed(const std::string& text) const { return TerminalText(text, charset_); }

    // Whether a line (or the end of input) can be read without waiting longer
    // than the given time.
    bool inputReady(int milliseconds);
    // Ends a prompt: with LF, or at a terminal with ": " on the same line.
    void endPrompt();
    void printWaitLine(const std::string& text, bool offerUseThisDisk);
    // The stop question; true on "stop".
    bool askStop(const std::string& stopText);
    void printChoice(const std::string& caption, const std::vector<DiskOption>& options);
};

#include "app/text/console_operator.h"

#include <algorithm>
#include <cerrno>
#include <istream>
#include <ostream>
#include <poll.h>

#include "app/text/terminal_text.h"
#include "app/text/typed_words.h"
#include "game/outside_text.h"

namespace {

// The line that stands for the Escape key in an input box.
constexpr char EscapeCharacter = '\x1b';

// How long a wait looks at the input before it looks for the disk again.
constexpr int PollMilliseconds = 200;

bool IsEscape(const std::string& line)
{
    return line.size() == 1 && line.front() == EscapeCharacter;
}

// What a person may type during a wait, in brackets after its line.
std::string WaitHint(bool offerUseThisDisk)
{
    return offerUseThisDisk ? "[use takes the disk that is in; Esc then Enter cancels]" : "[Esc then Enter cancels]";
}

// "FIRM3: firm 3 of Harbour (/media/t/FIRM3)".
std::string OptionText(const DiskOption& option, TerminalCharset charset)
{
    return TerminalText(option.label, charset) + ": " + TerminalText(option.holds, charset) + " (" +
           TerminalText(option.folder, charset) + ")";
}

// The index of the first disk of the due firm, else 0.
std::size_t FirstDue(const std::vector<DiskOption>& options)
{
    const auto due = std::find_if(options.begin(), options.end(), [](const DiskOption& option) { return option.due; });
    return due == options.end() ? 0 : static_cast<std::size_t>(due - options.begin());
}

// The one disk of the due firm, where exactly one is.
std::optional<std::size_t> OnlyDue(const std::vector<DiskOption>& options)
{
    if (std::count_if(options.begin(), options.end(), [](const DiskOption& option) { return option.due; }) != 1)
        return std::nullopt;
    return FirstDue(options);
}

} // namespace

ConsoleOperator::ConsoleOperator(std::istream& in, std::ostream& out, bool atTerminal, int inputDescriptor,
                                 TerminalCharset charset)
    : in_(in), out_(out), atTerminal_(atTerminal), inputDescriptor_(inputDescriptor), charset_(charset)
{
}

bool ConsoleOperator::readLine(std::string& line)
{
    // A script reading our output line by line must never wait on a line we
    // have not yet handed over.
    out_.flush();
    if (!std::getline(in_, line)) {
        // Ctrl+D leaves the cursor after a prompt; what follows needs a line of its own.
        if (atTerminal_)
            out_ << '\n' << std::flush;
        return false;
    }
    // A script written on another system may end its lines in CR LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void ConsoleOperator::ShowNotice(const std::string& text)
{
    // The texts name markets and disks, which come from files and from what
    // was typed; none of them may steer the terminal.
    out_ << printed(text);
    // The terminal echoes the Enter that ends the wait, and so the line.
    out_ << (atTerminal_ ? " [Enter]" : "\n");
    std::string ignored;
    readLine(ignored);
}

bool ConsoleOperator::ShowNoticeWithCancel(const std::string& text)
{
    out_ << printed(text);
    out_ << (atTerminal_ ? " [Enter; Esc then Enter cancels]" : "\n");
    std::string line;
    // The end of the input dismisses it as it does any notice.
    if (!readLine(line))
        return true;
    return !IsEscape(line);
}

std::string ConsoleOperator::AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText)
{
    out_ << printed(caption) << '\n' << printed(prompt) << " [" << printed(defaultText) << ']';
    endPrompt();
    std::string answer;
    if (!readLine(answer))
        return defaultText;
    if (answer.size() == 1 && answer.front() == EscapeCharacter)
        return defaultText;
    // Cut between characters: a name cut inside one would end the
    // parameters file's first line in a lone byte.
    return CutOnCharacter(answer, MaxAskTextLength);
}

bool ConsoleOperator::inputReady(int milliseconds)
{
    // What the stream holds already (or its end) comes first; poll() cannot
    // see it.
    if (in_.rdbuf()->in_avail() != 0)
        return true;
    if (inputDescriptor_ < 0)
        return true;
    pollfd watched{inputDescriptor_, POLLIN, 0};
    const int ready = ::poll(&watched, 1, milliseconds);
    // An interrupted poll just looks again; a failing descriptor is left to
    // the read, which then meets the end of input.
    return ready != 0 && !(ready < 0 && errno == EINTR);
}

void ConsoleOperator::endPrompt()
{
    // At a terminal the answer is typed on the prompt's own line.
    out_ << (atTerminal_ ? ": " : "\n");
}

void ConsoleOperator::printWaitLine(const std::string& text, bool offerUseThisDisk)
{
    out_ << printed(text);
    if (atTerminal_)
        out_ << ' ' << WaitHint(offerUseThisDisk);
    out_ << '\n';
    out_.flush();
}

bool ConsoleOperator::askStop(const std::string& stopText)
{
    out_ << printed(stopText) << '\n' << StopQuestion << '\n' << "stop or keep waiting [keep waiting]";
    endPrompt();
    std::string line;
    // With no more input nobody can answer: the command stops.
    if (!readLine(line))
        return true;
    return SameIgnoringCase(TrimBlanks(line), "stop");
}

DiskWaitEnd ConsoleOperator::WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                                         const std::function<bool()>& arrived)
{
    printWaitLine(text, offerUseThisDisk);
    for (;;) {
        if (arrived())
            return DiskWaitEnd::Arrived;
        if (!inputReady(PollMilliseconds))
            continue;
        std::string line;
        if (!readLine(line))
            return DiskWaitEnd::Cancelled;
        if (IsEscape(line)) {
            if (stopText.empty() || askStop(stopText))
                return DiskWaitEnd::Cancelled;
            printWaitLine(text, offerUseThisDisk);
            continue;
        }
        if (offerUseThisDisk && SameIgnoringCase(line, "use"))
            return DiskWaitEnd::UseThisDisk;
        // An empty line only makes it look again. The wait reads no line
        // until one comes, so the answer is flushed now.
        if (!line.empty())
            out_ << "Not understood; still waiting. " << WaitHint(offerUseThisDisk) << '\n' << std::flush;
    }
}

bool ConsoleOperator::Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton)
{
    out_ << printed(text) << '\n' << printed(yesButton) << '/' << printed(noButton) << " [" << printed(noButton) << "]";
    endPrompt();
    std::string answer;
    if (!readLine(answer))
        return false;
    return SameIgnoringCase(answer, yesButton);
}

void ConsoleOperator::printChoice(const std::string& caption, const std::vector<DiskOption>& options)
{
    out_ << printed(caption) << '\n';
    // Labels and folders come from the mount table, and what a disk holds
    // from its firm file, which any stick can name.
    for (std::size_t i = 0; i < options.size(); ++i)
        out_ << i + 1 << ' ' << OptionText(options[i], charset_) << '\n';
    out_ << "choice [" << FirstDue(options) + 1 << ']';
    endPrompt();
    out_.flush();
}

std::optional<std::size_t> ConsoleOperator::ChooseDisk(const std::string& caption, const std::string& stopText,
                                                       const std::function<std::vector<DiskOption>()>& disks)
{
    std::vector<DiskOption> shown = disks();
    printChoice(caption, shown);
    for (;;) {
        // The list follows the disks as they come and go, looked at whenever
        // the input is quiet and before a line is taken.
        const bool lineWaiting = inputReady(PollMilliseconds);
        std::vector<DiskOption> now = disks();
        const bool changed = now != shown;
        if (changed) {
            shown = std::move(now);
            if (atTerminal_)
                out_ << '\n';
            // The due firm's disk came in: the question has its answer.
            if (const std::optional<std::size_t> due = OnlyDue(shown)) {
                out_ << "Taken: " << *due + 1 << ' ' << OptionText(shown[*due], charset_) << '\n';
                return due;
            }
            printChoice(caption, shown);
        }
        if (!lineWaiting)
            continue;
        std::string line;
        const bool read = readLine(line);
        if (!read || IsEscape(line)) {
            // After files were written, Cancel asks first, as at a wait.
            if (stopText.empty() || askStop(stopText))
                return std::nullopt;
            printChoice(caption, shown);
            continue;
        }
        // The line was typed for the list as it was; the new one is asked anew.
        if (changed)
            continue;
        const std::string_view typed = TrimBlanks(line);
        std::size_t number = typed.empty() ? static_cast<std::size_t>(FirstDue(shown)) + 1 : 0;
        bool digits = typed.size() <= 2;
        for (char c : typed) {
            digits = digits && c >= '0' && c <= '9';
            number = number * 10 + static_cast<std::size_t>(c - '0');
        }
        if (digits && number >= 1 && number <= shown.size())
            return number - 1;
        if (shown.empty())
            out_ << "No disk is in. Insert one, or Esc then Enter cancels.\n";
        else
            out_ << "Type a number from 1 to " << shown.size() << ".\n";
        out_ << "choice [" << FirstDue(shown) + 1 << ']';
        endPrompt();
        // The choice waits for a line without reading, so the prompt goes out now.
        out_.flush();
    }
}

std::optional<std::size_t> ConsoleOperator::ChooseMarket(const std::string&, const std::vector<std::string>&)
{
    // A script cannot be asked which market it meant; the command line says it.
    return std::nullopt;
}

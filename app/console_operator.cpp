#include "app/console_operator.h"

#include <istream>
#include <ostream>

namespace {

// The line that stands for the Escape key in an input box.
constexpr char EscapeCharacter = '\x1b';

} // namespace

ConsoleOperator::ConsoleOperator(std::istream& in, std::ostream& out, bool atTerminal)
    : in_(in), out_(out), atTerminal_(atTerminal)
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
    out_ << text;
    // The terminal echoes the Enter that ends the wait, and so the line.
    out_ << (atTerminal_ ? " [Enter]" : "\n");
    std::string ignored;
    readLine(ignored);
}

std::string ConsoleOperator::AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText)
{
    out_ << caption << '\n' << prompt << " [" << defaultText << "]\n";
    std::string answer;
    if (!readLine(answer))
        return defaultText;
    if (answer.size() == 1 && answer.front() == EscapeCharacter)
        return defaultText;
    if (answer.size() > MaxAskTextLength)
        answer.resize(MaxAskTextLength);
    return answer;
}

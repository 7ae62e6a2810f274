#include "app/console_operator.h"

#include <istream>
#include <ostream>

namespace {

// The line that stands for the Escape key in an input box.
constexpr char EscapeCharacter = '\x1b';

} // namespace

ConsoleOperator::ConsoleOperator(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

bool ConsoleOperator::readLine(std::string& line)
{
    // A script reading our output line by line must never wait on a line we
    // have not yet handed over.
    out_.flush();
    if (!std::getline(in_, line))
        return false;
    // A script written on another system may end its lines in CR LF.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

void ConsoleOperator::ShowNotice(const std::string& text)
{
    out_ << text << '\n';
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

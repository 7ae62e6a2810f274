#include "app/text/console.h"

#include <array>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "app/command_runner.h"
#include "app/text/console_operator.h"
#include "app/text/terminal_text.h"
#include "app/text/typed_words.h"
#include "game/state.h"

namespace {

enum class Choice { None, Initialize, ReadStudentsDisks, End };

struct MenuEntry {
    Choice choice;
    std::string_view number;
    std::string_view caption;
};

constexpr std::array<MenuEntry, 3> Menu{{
    {Choice::Initialize, "1", "Initialize"},
    {Choice::ReadStudentsDisks, "2", "Read Students Disks"},
    {Choice::End, "3", "End"},
}};

Choice ChoiceFor(std::string_view line)
{
    const std::string_view typed = TrimBlanks(line);
    for (const MenuEntry& entry : Menu) {
        if (typed == entry.number || SameIgnoringCase(typed, entry.caption))
            return entry.choice;
    }
    return Choice::None;
}

void PrintMenu(std::ostream& out)
{
    for (const MenuEntry& entry : Menu)
        out << entry.number << ' ' << entry.caption << '\n';
}

} // namespace

void PrintCommandError(std::ostream& err, const CommandError& failure, TerminalCharset charset)
{
    // The texts quote what was typed and name files and folders.
    err << TerminalText(failure.text, charset) << '\n';
    // Which file and folder, indented so that the first line stays the
    // error text alone for whoever reads it.
    if (!failure.detail.empty())
        err << "  " << TerminalText(failure.detail, charset) << '\n';
    err << std::flush;
}

int RunConsole(GameState& state, RandomSource& random, std::istream& in, std::ostream& out, std::ostream& err,
               bool atTerminal, CommandRecorder* recorder, int inputDescriptor, TerminalCharset charset)
{
    ConsoleOperator op(in, out, atTerminal, inputDescriptor, charset);
    for (;;) {
        PrintMenu(out);
        if (atTerminal)
            out << "> ";
        std::string line;
        // The end of input is the text mode's close button: no goodbye.
        if (!op.readLine(line))
            return 0;
        const Choice choice = ChoiceFor(line);
        if (choice == Choice::None) {
            out << "Type 1, 2 or 3, or the name of a command.\n";
            continue;
        }
        if (choice == Choice::End) {
            op.ShowNotice("see ya later aligator");
            return 0;
        }
        const GameCommand command =
            choice == Choice::Initialize ? GameCommand::Initialize : GameCommand::ReadStudentsDisks;
        const GameCommandOutcome outcome = RunGameCommand(state, op, random, command, recorder);
        if (outcome.failure)
            PrintCommandError(err, *outcome.failure, charset);
        // What a stop left, or what a finish wrote: a line, no answer read.
        if (outcome.report)
            out << TerminalText(*outcome.report, charset) << '\n';
        if (outcome.recordProblem)
            op.ShowNotice(*outcome.recordProblem);
    }
}

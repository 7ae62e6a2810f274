// The text mode's menu loop: the three commands of the window offered as a
// numbered menu on a stream pair, failures as one line on the error stream.
// It owns no state; the application hands it the game state and the streams.
#pragma once

#include <iosfwd>

#include "game/outside_text.h"

class CommandRecorder;
struct CommandError;
class RandomSource;
struct GameState;

// Runs commands until "End" or the end of input at the menu, and returns the
// process's exit status. atTerminal: the input is a person at a terminal, for
// whom the menu ends with the prompt "> " (see ConsoleOperator). With a
// recorder, every command is kept in the instructor's record.
// inputDescriptor and charset: see ConsoleOperator.
int RunConsole(GameState& state, RandomSource& random, std::istream& in, std::ostream& out, std::ostream& err,
               bool atTerminal = false, CommandRecorder* recorder = nullptr, int inputDescriptor = -1,
               TerminalCharset charset = TerminalCharset::SingleBytes);

// A failed command on the error stream: its text on one line, then the file
// it concerns, indented, on a line of its own where there is one. Outside
// text in either is shown escaped (TerminalText).
void PrintCommandError(std::ostream& err, const CommandError& failure,
                       TerminalCharset charset = TerminalCharset::SingleBytes);

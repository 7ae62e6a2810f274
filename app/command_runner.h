// Runs one command to its end and turns whatever escapes it into the text of
// the error box, after the full-stop rule, and the line that says which file
// (of a disk or of the instructor's record) the failure concerns. It shows nothing itself: the window and the text mode
// each display them their own way.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/command_stopped.h"

class CommandRecorder;
class Operator;
class RandomSource;
struct GameState;

// The error box text for a failure's message: a "." is appended unless the
// text is empty or its last character's code is that of "." or below.
std::string WithFullStop(std::string text);

// What a failed command leaves for the operator: the error box text, and the
// file and folder a failed file statement concerns ("" when none): as one
// line for the text mode (see FileDetail), and as its parts for the window.
struct CommandError {
    std::string text;
    std::string detail;
    std::string fileName; // the game's name of the file, such as "a:resultfile3"
    std::string path;     // its path, made absolute
    // The system's own words where the text is a number ("Is a directory"
    // for "I/O error 21."), or what stands at the path where that is why
    // ("a link, not a folder"); the detail ends with them in brackets.
    std::string why;
    // Where the operator chose "Stop" (at least one firm done), how far the
    // command got: no error then, what stays is told instead.
    StoppedCommand stop;

    bool stopped() const { return stop.firmsDone > 0; }
};

// The path made absolute against the working directory by its name alone:
// the file may not exist, and a link on the way is the operator's business.
std::string AbsolutePath(const std::string& path);

// "a:resultfile3 is /media/teacher/FIRM3/resultfile3": the file's name as the
// game gave it and its path made absolute against the working directory, so
// that the operator sees the folder too. Only the path when there is no name;
// "" when there is neither.
std::string FileDetail(const std::string& name, const std::string& path);

// Runs the command. Returns nothing when it finished, and the error when a
// failure ended it; the files it left open are then abandoned.
std::optional<CommandError> RunCommandReporting(GameState& state, const std::function<void()>& command);

// The two commands of the game that write the disks.
enum class GameCommand { Initialize, ReadStudentsDisks };

struct GameCommandOutcome {
    // The error box text and its detail when a failure ended the command.
    std::optional<CommandError> failure;
    // What the operator is told instead of an error or after the command,
    // as a notice in the window and a line in the text mode: what stays
    // after "Stop" (StoppedText), or what finishing a stopped round wrote.
    std::optional<std::string> report;
    // What the instructor's record could not keep: for one notice, shown
    // after the command (and after its error box).
    std::optional<std::string> recordProblem;
};

// Runs "Initialize" or "Read Students Disks" through RunCommandReporting.
// With a recorder the command draws from the recorder's generator and is kept
// in the record; the record never changes the command or its failure. Before
// a round, where the last round of the market in play stopped part-way, the
// operator is asked whether to finish it (the default) or play it again from
// the start; where markets share its name, which market that is.
GameCommandOutcome RunGameCommand(GameState& state, Operator& op, RandomSource& random, GameCommand command,
                                  CommandRecorder* recorder);

// Runs one command to its end and turns whatever escapes it into the text of
// the error box, after the full-stop rule, and the line that says which file
// (of a disk or of the instructor's record) the failure concerns. It shows nothing itself: the window and the text mode
// each display them their own way.
#pragma once

#include <functional>
#include <optional>
#include <string>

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
    std::string note;     // what is wrong at the path, such as "a link, not a folder"
};

// The path made absolute against the working directory by its name alone:
// the file may not exist, and a link on the way is the operator's business.
std::string AbsolutePath(const std::string& path);

// "a:resultfile3 is /media/teacher/FIRM3/resultfile3": the file's name as the
// game gave it and its path made absolute against the working directory, so
// that the operator sees the folder too. Only the path when there is no name;
// "" when there is neither. A note follows the path in brackets
// ("/srv/class/firm3 (a link, not a folder)").
std::string FileDetail(const std::string& name, const std::string& path, const std::string& note = {});

// Runs the command. Returns nothing when it finished, and the error when a
// failure ended it; the files it left open are then abandoned.
std::optional<CommandError> RunCommandReporting(GameState& state, const std::function<void()>& command);

// The same, for a caller that wants only the error box text.
std::optional<std::string> RunCommand(GameState& state, const std::function<void()>& command);

// The two commands of the game that write the disks.
enum class GameCommand { Initialize, ReadStudentsDisks };

struct GameCommandOutcome {
    // The error box text and its detail when a failure ended the command.
    std::optional<CommandError> failure;
    // What the instructor's record could not keep: for one notice, shown
    // after the command (and after its error box).
    std::optional<std::string> recordProblem;
};

// Runs "Initialize" or "Read Students Disks" through RunCommand. With a
// recorder the command draws from the recorder's generator and is kept in
// the record; the record never changes the command or its failure.
GameCommandOutcome RunGameCommand(GameState& state, Operator& op, RandomSource& random, GameCommand command,
                                  CommandRecorder* recorder);

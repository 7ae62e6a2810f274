#include "app/command_runner.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "game/files/command_failure.h"
#include "game/files/file_layer.h"
#include "game/initialization.h"
#include "game/state.h"
#include "record/command_recorder.h"
#include "record/record_failure.h"
#include "round/round_driver.h"

std::string WithFullStop(std::string text)
{
    if (text.empty())
        return text;
    if (static_cast<unsigned char>(text.back()) <= static_cast<unsigned char>('.'))
        return text;
    text += '.';
    return text;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty())
        return path;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

std::string FileDetail(const std::string& name, const std::string& path, const std::string& note)
{
    if (path.empty())
        return name;
    const std::string shown = AbsolutePath(path) + (note.empty() ? std::string() : " (" + note + ")");
    if (name.empty())
        return shown;
    return name + " is " + shown;
}

std::optional<CommandError> RunCommandReporting(GameState& state, const std::function<void()>& command)
{
    std::string message;
    std::string fileName;
    std::string path;
    std::string note;
    try {
        command();
        return std::nullopt;
    } catch (const FileFailure& failure) {
        message = failure.message();
        fileName = failure.fileName();
        path = failure.path();
        note = failure.note();
    } catch (const RecordFailure& failure) {
        message = failure.message();
        path = failure.path();
    } catch (const CommandFailure& failure) {
        message = failure.message();
    } catch (const std::exception& failure) {
        message = failure.what();
    } catch (...) {
        // Nothing may cross the event loop, not even a failure with no text
        // of its own; the operator still learns that the command ended.
        message = "Unexpected failure";
    }
    // The next command must find no file of this one still open and no
    // failure still pending.
    state.abandonOpenFiles();
    const std::string detail = FileDetail(fileName, path, note);
    return CommandError{WithFullStop(std::move(message)), detail, fileName, AbsolutePath(path), note};
}

std::optional<std::string> RunCommand(GameState& state, const std::function<void()>& command)
{
    std::optional<CommandError> failure = RunCommandReporting(state, command);
    if (!failure)
        return std::nullopt;
    return std::move(failure->text);
}

GameCommandOutcome RunGameCommand(GameState& state, Operator& op, RandomSource& random, GameCommand command,
                                  CommandRecorder* recorder)
{
    const bool round = command == GameCommand::ReadStudentsDisks;
    GameCommandOutcome outcome;
    if (recorder == nullptr) {
        outcome.failure = RunCommandReporting(state, [&] {
            if (round)
                ReadStudentsDisks(state, op, random);
            else
                InitializeMarket(state, op);
        });
        return outcome;
    }
    recorder->begin(round ? "round" : "initialize", state);
    outcome.failure = RunCommandReporting(state, [&] {
        try {
            // The round is held to the market the record knows by its name.
            if (round)
                ReadStudentsDisks(state, op, recorder->random(), recorder->figures(),
                                  [recorder](const std::string& name) { return recorder->firmCountOf(name); });
            else
                InitializeMarket(state, op);
        } catch (...) {
            // Before RunCommand abandons the open files, so that their copies
            // are not taken for whole ones.
            recorder->commandFailing();
            throw;
        }
    });
    const std::optional<std::string> failureText =
        outcome.failure ? std::optional<std::string>(outcome.failure->text) : std::nullopt;
    outcome.recordProblem = recorder->finish(state, failureText);
    return outcome;
}

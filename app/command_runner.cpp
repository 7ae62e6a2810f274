#include "app/command_runner.h"

#include <exception>

#include "game/files/command_failure.h"
#include "game/initialization.h"
#include "game/state.h"
#include "record/command_recorder.h"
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

std::optional<std::string> RunCommand(GameState& state, const std::function<void()>& command)
{
    std::string message;
    try {
        command();
        return std::nullopt;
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
    return WithFullStop(std::move(message));
}

GameCommandOutcome RunGameCommand(GameState& state, Operator& op, RandomSource& random, GameCommand command,
                                  CommandRecorder* recorder)
{
    const bool round = command == GameCommand::ReadStudentsDisks;
    GameCommandOutcome outcome;
    if (recorder == nullptr) {
        outcome.failure = RunCommand(state, [&] {
            if (round)
                ReadStudentsDisks(state, op, random);
            else
                InitializeMarket(state, op);
        });
        return outcome;
    }
    recorder->begin(round ? "round" : "initialize");
    outcome.failure = RunCommand(state, [&] {
        try {
            if (round)
                ReadStudentsDisks(state, op, recorder->random(), recorder->figures());
            else
                InitializeMarket(state, op);
        } catch (...) {
            // Before RunCommand abandons the open files, so that their copies
            // are not taken for whole ones.
            recorder->commandFailing();
            throw;
        }
    });
    outcome.recordProblem = recorder->finish(state, outcome.failure);
    return outcome;
}

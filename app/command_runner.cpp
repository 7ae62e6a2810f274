#include "app/command_runner.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/disks_in_drive.h"
#include "game/files/command_failure.h"
#include "game/files/file_layer.h"
#include "game/initialization.h"
#include "game/operator.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "record/disks/round_finish.h"
#include "record/markets/market_in_play.h"
#include "record/recording/command_recorder.h"
#include "record/store/record_failure.h"
#include "round/round_driver.h"
#include "round/round_figures.h"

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

std::string FileDetail(const std::string& name, const std::string& path)
{
    if (path.empty())
        return name;
    const std::string shown = AbsolutePath(path);
    if (name.empty())
        return shown;
    return name + " is " + Isolated(shown);
}

std::optional<CommandError> RunCommandReporting(GameState& state, const std::function<void()>& command)
{
    std::string message;
    std::string fileName;
    std::string path;
    std::string why;
    StoppedCommand stopped;
    try {
        command();
        return std::nullopt;
    } catch (const CommandStopped& stop) {
        message = stop.message();
        stopped = stop.stopped();
    } catch (const FileFailure& failure) {
        message = failure.message();
        fileName = failure.fileName();
        path = failure.path();
        // The number alone means nothing to an instructor; where there is
        // none, what stands at the path ("a link, not a folder") says why.
        if (failure.systemError() != 0) {
            const char* words = strerrordesc_np(failure.systemError());
            why = words != nullptr ? words : "";
        } else {
            why = failure.note();
        }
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
    std::string detail = FileDetail(fileName, path);
    if (!why.empty())
        detail += detail.empty() ? why : " (" + why + ")";
    return CommandError{WithFullStop(std::move(message)), detail, fileName, AbsolutePath(path), why, stopped};
}

namespace {

// The market whose last round stopped part-way, before a round: the market in
// play, or of markets that share its name the one the operator chooses where
// any of them has such a round. Nothing where there is no such round. The
// disks are looked at through the record's own file system, so that the
// game's calls stay as they are.
std::optional<RoundFinish> PartwayRoundInPlay(GameState& state, Operator& op, const MarketRecord& record)
{
    MarketInPlay inPlay;
    try {
        inPlay = FindMarketInPlay(record, DisksInDrive(state, record.store().system()));
    } catch (const RecordFailure&) {
        // A record that cannot be read does not hold the round up; what it
        // could not keep is told after the round.
        return std::nullopt;
    }
    if (inPlay.market)
        return PartwayRound(record, *inPlay.market);
    const bool anyStopped = std::any_of(inPlay.sameName.begin(), inPlay.sameName.end(),
                                        [&](const MarketEntry& market) { return PartwayRound(record, market); });
    if (!anyStopped)
        return std::nullopt;
    const std::optional<MarketEntry> chosen = AskWhichMarket(record, inPlay.sameName, op);
    if (!chosen)
        throw CommandFailure(SharedNameText(record, inPlay.sameName));
    return PartwayRound(record, *chosen);
}

// Finishes the round the operator chose to finish instead of playing it again.
GameCommandOutcome FinishInstead(GameState& state, Operator& op, const MarketRecord& record, const RoundFinish& finish)
{
    GameCommandOutcome outcome;
    RoundFinishOutcome finished;
    outcome.failure = RunCommandReporting(state, [&] { finished = FinishRound(state, op, record, finish); });
    if (outcome.failure && outcome.failure->stopped()) {
        outcome.report = StoppedText(outcome.failure->stop, finish.round);
        outcome.failure.reset();
        return outcome;
    }
    if (outcome.failure)
        return outcome;
    outcome.report = finished.summary;
    outcome.recordProblem = finished.recordProblem;
    return outcome;
}

} // namespace

GameCommandOutcome RunGameCommand(GameState& state, Operator& op, RandomSource& random, GameCommand command,
                                  CommandRecorder* recorder)
{
    const bool round = command == GameCommand::ReadStudentsDisks;
    GameCommandOutcome outcome;
    if (round && recorder != nullptr) {
        // A round played again over one that stopped part-way gives every
        // firm new results, and those who had the stopped round's lose them.
        std::optional<RoundFinish> partway;
        outcome.failure =
            RunCommandReporting(state, [&] { partway = PartwayRoundInPlay(state, op, recorder->record()); });
        if (outcome.failure)
            return outcome;
        if (partway && !op.Confirm(PartwayQuestion(*partway), "Play again", "Finish"))
            return FinishInstead(state, op, recorder->record(), *partway);
    }
    // Where the operator chose "Stop", how far the command got.
    StoppedCommand stopped;
    // Without a record the round's figures are this run's only.
    RoundFigures figures{};
    const auto play = [&] {
        try {
            if (round)
                ReadStudentsDisks(state, op, recorder != nullptr ? recorder->random() : random,
                                  recorder != nullptr ? recorder->figures() : figures);
            else
                InitializeMarket(state, op);
        } catch (const CommandStopped& stop) {
            stopped = stop.stopped();
            if (recorder != nullptr)
                recorder->commandFailing();
            throw;
        } catch (...) {
            // Before RunCommandReporting abandons the open files, so that
            // their copies are not taken for whole ones.
            if (recorder != nullptr)
                recorder->commandFailing();
            throw;
        }
    };
    if (recorder != nullptr)
        recorder->begin(round ? CommandKind::Round : CommandKind::Initialize, state);
    outcome.failure = RunCommandReporting(state, play);
    std::optional<int> roundNumber;
    if (recorder != nullptr) {
        const std::optional<std::string> failureText =
            outcome.failure ? std::optional<std::string>(outcome.failure->text) : std::nullopt;
        outcome.recordProblem = recorder->finish(state, failureText);
        if (const int number = recorder->lastRound(); number > 0)
            roundNumber = number;
    }
    if (stopped.firmsDone > 0) {
        outcome.report = StoppedText(stopped, roundNumber);
        outcome.failure.reset();
    }
    return outcome;
}

/*
 * Plays market commands with recording on and reports a failed command as text instead of an
 * exception. initialize() and playRound() both go through Run, which brackets the command between
 * the recorder's begin and finish and joins what went wrong in either. The folder lookups build a
 * new MarketRecord on each call instead of keeping one.
 */
#include "tests/support/recorded_market.h"

#include "game/files/command_failure.h"
#include "game/initialization.h"
#include "record/store/market_record.h"
#include "round/round_driver.h"

RecordedMarket::RecordedMarket() = default;

namespace {

std::string Run(CommandRecorder& recorder, GameState& state, CommandKind kind, const std::function<void()>& command)
{
    recorder.begin(kind, state);
    std::string outcome;
    try {
        command();
    } catch (const CommandFailure& failure) {
        outcome = "the command failed: " + failure.message();
        // The recorder hears of the failure before the open files are given up, and finish below
        // still runs, with the failure text as its outcome.
        recorder.commandFailing();
        state.abandonOpenFiles();
    }
    const std::optional<std::string> problem =
        recorder.finish(state, outcome.empty() ? std::nullopt : std::optional<std::string>(outcome));
    if (problem)
        outcome += "the record failed: " + *problem;
    return outcome;
}

} // namespace

std::string RecordedMarket::initialize(const std::string& name, int firms)
{
    op.answers = {name, std::to_string(firms)};
    return Run(recorder, state, CommandKind::Initialize, [&] { InitializeMarket(state, op); });
}

std::string RecordedMarket::playRound()
{
    return Run(recorder, state, CommandKind::Round,
               [&] { ReadStudentsDisks(state, op, recorder.random(), recorder.figures()); });
}

std::string RecordedMarket::play(const std::string& name, int firms, int rounds)
{
    std::string failure = initialize(name, firms);
    // A non-empty text ends the loop, so the first failure is what comes back and no later round
    // runs.
    for (int round = 0; round < rounds && failure.empty(); ++round)
        failure = playRound();
    return failure;
}

std::string RecordedMarket::marketFolder() const
{
    PosixFileSystem system;
    const std::vector<MarketEntry> markets = MarketRecord(system, root).markets();
    return markets.empty() ? std::string() : markets.back().folder;
}

std::string RecordedMarket::commandFolder(int number) const
{
    PosixFileSystem system;
    for (const CommandEntry& command : MarketRecord(system, root).commands(marketFolder())) {
        if (command.number == number)
            return command.folder;
    }
    return std::string();
}

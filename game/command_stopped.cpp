/*
 * Words a stopped command twice from one StoppedCommand: the constructor makes the failure's short
 * message and keeps the struct, and StoppedText turns such a struct, with the round's number if
 * the caller has it, into how far the command got, which firms were not reached and what to do
 * next.
 */
#include "game/command_stopped.h"

#include "game/market_name.h"
#include "game/outside_text.h"

// The base class is initialized before stopped_, so the message reads the struct before std::move
// empties it.
CommandStopped::CommandStopped(StoppedCommand stopped)
    : CommandFailure("Stopped by the operator. " +
                     WrittenFirmsText(stopped.work, stopped.firmsDone, stopped.firmCount)),
      stopped_(std::move(stopped))
{
}

std::string StoppedText(const StoppedCommand& stopped, std::optional<int> round)
{
    const std::string after = " stopped after firm " + std::to_string(stopped.firmsDone);
    const bool allDone = stopped.firmsDone >= stopped.firmCount;
    const std::string rest = allDone ? std::string() : FirmsText(stopped.firmsDone + 1, stopped.firmCount);
    // With 2 of 3 firms done, firm 3 alone is left and the verb turns singular.
    const bool one = stopped.firmsDone + 1 == stopped.firmCount;
    if (stopped.work == FirmWork::Initialization) {
        std::string text = "The initialization of " + Isolated(ShownMarketName(stopped.market)) + after;
        if (!allDone)
            text += ": " + rest + (one ? " is" : " are") + " not initialized";
        return text + ". Initialize the market again to give every firm its files.";
    }
    std::string text = (round ? "Round " + std::to_string(*round) : std::string("This round")) + " of " +
                       Isolated(ShownMarketName(stopped.market)) + after;
    if (!allDone) {
        // Stays for an unknown round; round 3 gives "round 2's results", and round 1 has only the
        // initialization before it.
        std::string earlier = "the last round's results";
        if (round && *round > 1)
            earlier = "round " + std::to_string(*round - 1) + "'s results";
        if (round && *round == 1)
            earlier = "the initialization's results";
        text += ": " + rest + (one ? " keeps " : " keep ") + earlier;
    }
    // A round the record did not keep has nothing to finish it from.
    if (!round)
        return text + ". The instructor's record does not hold it, so it cannot be finished: play the round again "
                      "to give every firm new results.";
    return text + ". Finish it with Results > Finish round, or hotelsim --finish.";
}

/*
 * Turns an optional market and an optional round into one recorded command, in two steps: first
 * the market, then a command within its results. A choice that cannot be made ends in a
 * CommandFailure carrying the text to show. The choice for showing results builds on the plain one
 * and may fall back to an earlier command with a note. Commands are handed out as references or
 * pointers into the MarketResults, which must outlive them.
 */
#include "record/markets/command_choice.h"

#include <algorithm>
#include <vector>

#include "game/files/command_failure.h"
#include "game/outside_text.h"
#include "record/markets/market_in_play.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"

MarketEntry ChooseRecordedMarket(const MarketRecord& record, const std::optional<std::string>& market,
                                 const std::vector<DiskHolding>& disks)
{
    if (market) {
        const std::vector<MarketEntry> all = record.markets();
        const std::vector<MarketEntry> named = MarketsNamed(all, *market);
        if (named.size() == 1)
            return named.front();
        // A folder's name picks one market whatever the names.
        for (const MarketEntry& one : all) {
            // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole folder text
            // is compared.
            if (one.folder.substr(one.folder.rfind('/') + 1) == *market)
                return one;
        }
        // Sharing a name is refused only after the folder names were tried, since one of them may
        // settle it.
        if (named.size() > 1)
            throw CommandFailure(SharedNameText(record, named));
        throw CommandFailure("The record holds no market named '" + Isolated(*market) + "'");
    }
    const MarketInPlay inPlay = FindMarketInPlay(record, disks);
    if (inPlay.market)
        return *inPlay.market;
    if (!inPlay.sameName.empty())
        throw CommandFailure(SharedNameText(record, inPlay.sameName));
    throw CommandFailure("The record holds no market yet");
}

const MarketCommand& ChooseCommand(const MarketResults& results, std::optional<int> round)
{
    const std::string ofMarket = "The record of market '" + Isolated(results.market().name) + "'";
    if (results.commands().empty())
        throw CommandFailure(ofMarket + " holds no command");
    // The dereference relies on the empty check above.
    if (!round)
        return *results.last();
    if (const MarketCommand* chosen = results.command(*round))
        return *chosen;
    if (*round == 0)
        throw CommandFailure(ofMarket + " holds no initialization");
    throw CommandFailure(ofMarket + " holds no round " + std::to_string(*round));
}

namespace {

// "Round 2 is in progress" (a program plays it now, as its caption says),
// "Round 2 was interrupted", "Round 2 did not complete".
std::string WhatBecameOf(const MarketCommand& round)
{
    const std::string name = "Round " + std::to_string(round.round());
    if (round.inProgress())
        return name + " is in progress";
    return name + (round.interrupted() ? " was interrupted" : " did not complete");
}

// A round that stopped before it kept any figures.
bool StoppedBare(const MarketCommand& command)
{
    return command.isRound() && !command.complete() && command.readableFigures() == nullptr;
}

} // namespace

ShownResults ChooseShownResults(const MarketResults& results, std::optional<int> round)
{
    const MarketCommand& chosen = ChooseCommand(results, round);
    // Starts as the chosen command without a note; the note is added only when it is bare.
    ShownResults itself{&chosen, std::nullopt, StoppedBare(chosen)};
    if (itself.bare)
        itself.note =
            WhatBecameOf(chosen) + (chosen.inProgress() ? ": it holds no figures yet." : ": it holds no figures.");
    // A round asked for by number is shown, or said to hold nothing; one
    // that failed part-way shows the figures it kept.
    if (round || !chosen.isRound() || chosen.complete())
        return itself;
    const std::vector<MarketCommand>& commands = results.commands();
    // Searching from the back finds the latest completed command. With round 1 complete and round
    // 2 interrupted, it passes over round 2 and stops at round 1.
    const auto whole = std::find_if(commands.rbegin(), commands.rend(),
                                    [](const MarketCommand& command) { return command.complete(); });
    // Nothing completed, so the stopped round itself is shown, with its note if it is bare.
    if (whole == commands.rend())
        return itself;
    const std::string shown = whole->isRound() ? "round " + std::to_string(whole->round()) : "the initialization";
    return ShownResults{&*whole, WhatBecameOf(chosen) + "; showing " + shown + ".", false};
}

ShownResults ChooseResultsCommand(const MarketResults& results, std::optional<int> round)
{
    // Only a missing round number is refused here; a given one, 0 included, is left to
    // ChooseCommand and its own messages.
    if (!round && results.lastRound() == nullptr)
        throw CommandFailure("The record of this market holds no round yet");
    return ChooseShownResults(results, round);
}

std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round, const std::vector<DiskHolding>& disks)
{
    const MarketResults results(record, ChooseRecordedMarket(record, market, disks));
    // The folder is returned as a string of its own, because results ends with this function.
    return ChooseCommand(results, round).folder();
}

std::string MarketFolderOf(const std::string& commandFolder)
{
    // "/a/b/02-round" gives "/a/b"; a path without a slash gives an empty string.
    const std::size_t slash = commandFolder.rfind('/');
    return slash == std::string::npos ? std::string() : commandFolder.substr(0, slash);
}

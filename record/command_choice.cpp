/*
 * Turns an optional market name and an optional round number into one market entry or command
 * folder of the record. The market is settled first and the market's command list is then
 * searched, so a failure to find the market comes before any about its commands. A round's number
 * is not read from the record but counted: it is the position among the commands of kind "round",
 * oldest first, and 0 stands for the initialization. A choice that cannot be made ends in a
 * CommandFailure, while the number lookups answer 0 instead.
 */
#include "record/command_choice.h"

#include <vector>

#include "game/files/command_failure.h"
#include "record/market_in_play.h"
#include "record/market_record.h"
#include "record/record_files.h"

MarketEntry ChooseRecordedMarket(const MarketRecord& record, const std::optional<std::string>& market,
                                 const std::vector<DiskHolding>& disks)
{
    if (market) {
        const std::vector<MarketEntry> all = record.markets();
        // Names are compared in the form KeptName gives, but the folder test below takes the text
        // just as it was given.
        const std::string kept = KeptName(*market);
        std::vector<MarketEntry> named;
        for (const MarketEntry& one : all) {
            if (one.name == kept)
                named.push_back(one);
        }
        // A name held by exactly one market wins even if another market's folder is called the
        // same. Shared names are not refused yet, since the text may still be a folder's name.
        if (named.size() == 1)
            return named.front();
        // A folder's name picks one market whatever the names.
        for (const MarketEntry& one : all) {
            // Only the last part of the folder counts. Without a slash, rfind gives npos, and npos
            // + 1 wraps to 0, so the whole folder is compared.
            if (one.folder.substr(one.folder.rfind('/') + 1) == *market)
                return one;
        }
        if (named.size() > 1)
            throw CommandFailure(SharedNameText(record, named));
        throw CommandFailure("The record holds no market named '" + *market + "'");
    }
    const MarketInPlay inPlay = FindMarketInPlay(record, disks);
    if (inPlay.market)
        return *inPlay.market;
    if (!inPlay.sameName.empty())
        throw CommandFailure(SharedNameText(record, inPlay.sameName));
    throw CommandFailure("The record holds no market yet");
}

std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round, const std::vector<DiskHolding>& disks)
{
    const MarketEntry chosen = ChooseRecordedMarket(record, market, disks);
    const std::vector<CommandEntry> commands = record.commands(chosen.folder);
    if (commands.empty())
        throw CommandFailure("The record of market '" + chosen.name + "' holds no command");
    // Without a round the newest command is taken whatever its kind, so it may be an
    // initialization.
    if (!round)
        return commands.back().folder;

    int rounds = 0;
    for (const CommandEntry& command : commands) {
        if (*round == 0 && command.kind == "initialize")
            return command.folder;
        // The counter moves only on rounds, because the kind is tested first. With initialize,
        // round, round and a wanted round of 2, it goes to 1, then 2, and the third command is
        // returned. A negative number matches nothing and ends in the last failure below.
        if (command.kind == "round" && ++rounds == *round)
            return command.folder;
    }
    if (*round == 0)
        throw CommandFailure("The record of market '" + chosen.name + "' holds no initialization");
    throw CommandFailure("The record of market '" + chosen.name + "' holds no round " + std::to_string(*round));
}

std::string ChooseResultsCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                 std::optional<int> round, const std::vector<DiskHolding>& disks)
{
    // A given round 0 still leads to the initialization here; only the choice without a round is
    // limited to rounds.
    if (round)
        return ChooseRecordedCommand(record, market, round, disks);
    const MarketEntry chosen = ChooseRecordedMarket(record, market, disks);
    const std::vector<CommandEntry> commands = record.commands(chosen.folder);
    // Searched from the newest back, so a later initialization is passed over: round, round,
    // initialize gives the second round.
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        if (it->kind == "round")
            return it->folder;
    }
    throw CommandFailure("The record of this market holds no round yet");
}

int RoundNumber(const MarketRecord& record, const std::string& marketFolder, const std::string& commandFolder)
{
    return RoundNumber(record.commands(marketFolder), commandFolder);
}

int RoundNumber(const std::vector<CommandEntry>& commands, const std::string& commandFolder)
{
    int round = 0;
    for (const CommandEntry& command : commands) {
        if (command.kind == "round")
            ++round;
        // The round was counted before this test, so the first round gives 1. Another kind gives 0
        // even when rounds precede it, and so does a folder that is not in the list.
        if (command.folder == commandFolder)
            return command.kind == "round" ? round : 0;
    }
    return 0;
}

std::string MarketFolderOf(const std::string& commandFolder)
{
    const std::size_t slash = commandFolder.rfind('/');
    return slash == std::string::npos ? std::string() : commandFolder.substr(0, slash);
}

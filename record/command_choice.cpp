#include "record/command_choice.h"

#include <vector>

#include "game/files/command_failure.h"
#include "record/market_record.h"

MarketEntry ChooseRecordedMarket(const MarketRecord& record, const std::optional<std::string>& market)
{
    if (market) {
        std::optional<MarketEntry> chosen = record.findMarket(*market);
        if (!chosen)
            throw CommandFailure("The record holds no market named '" + *market + "'");
        return *chosen;
    }
    const std::vector<MarketEntry> all = record.markets();
    if (all.empty())
        throw CommandFailure("The record holds no market yet");
    return all.back();
}

std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round)
{
    const MarketEntry chosen = ChooseRecordedMarket(record, market);
    const std::vector<CommandEntry> commands = record.commands(chosen.folder);
    if (commands.empty())
        throw CommandFailure("The record of market '" + chosen.name + "' holds no command");
    if (!round)
        return commands.back().folder;

    int rounds = 0;
    for (const CommandEntry& command : commands) {
        if (*round == 0 && command.kind == "initialize")
            return command.folder;
        if (command.kind == "round" && ++rounds == *round)
            return command.folder;
    }
    if (*round == 0)
        throw CommandFailure("The record of market '" + chosen.name + "' holds no initialization");
    throw CommandFailure("The record of market '" + chosen.name + "' holds no round " + std::to_string(*round));
}

std::string ChooseResultsCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                 std::optional<int> round)
{
    if (round)
        return ChooseRecordedCommand(record, market, round);
    const MarketEntry chosen = ChooseRecordedMarket(record, market);
    const std::vector<CommandEntry> commands = record.commands(chosen.folder);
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

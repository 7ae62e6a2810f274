#include "record/command_choice.h"

#include <vector>

#include "game/files/command_failure.h"
#include "record/market_record.h"
#include "record/market_results.h"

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

const MarketCommand& ChooseCommand(const MarketResults& results, std::optional<int> round)
{
    const std::string ofMarket = "The record of market '" + results.market().name + "'";
    if (results.commands().empty())
        throw CommandFailure(ofMarket + " holds no command");
    if (!round)
        return *results.last();
    if (const MarketCommand* chosen = results.command(*round))
        return *chosen;
    if (*round == 0)
        throw CommandFailure(ofMarket + " holds no initialization");
    throw CommandFailure(ofMarket + " holds no round " + std::to_string(*round));
}

const MarketCommand& ChooseResultsCommand(const MarketResults& results, std::optional<int> round)
{
    if (round)
        return ChooseCommand(results, round);
    if (const MarketCommand* last = results.lastRound())
        return *last;
    throw CommandFailure("The record of this market holds no round yet");
}

std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round)
{
    const MarketResults results(record, ChooseRecordedMarket(record, market));
    return ChooseCommand(results, round).folder();
}

std::string MarketFolderOf(const std::string& commandFolder)
{
    const std::size_t slash = commandFolder.rfind('/');
    return slash == std::string::npos ? std::string() : commandFolder.substr(0, slash);
}

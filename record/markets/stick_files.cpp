/*
 * Works out from a market's record which copies of a firm's files are current. The initialization
 * must have kept the starting files whole, or LatestStickFiles throws; the result file is optional
 * and is searched for from the newest command backwards. Only listings are returned, each with the
 * folder of the command that holds the copy.
 */
#include "record/markets/stick_files.h"

#include <algorithm>

#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/outside_text.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"

std::vector<StickFile> LatestStickFiles(const MarketRecord& record, const MarketEntry& market, int firm)
{
    const MarketResults results(record, market);
    const std::string firmText = std::to_string(firm);
    const std::string ofMarket = "The record of market '" + Isolated(market.name) + "'";
    const MarketCommand* initialization = results.command(0);
    if (!initialization)
        throw CommandFailure(ofMarket + " holds no initialization, so no firmfile of firm " + firmText);
    // A missing description becomes an empty one, so it ends in the "holds no files" failure
    // below.
    const CommandDescription initialized = initialization->description().value_or(CommandDescription{});

    const bool anyOfTheFirm = std::any_of(initialized.files.begin(), initialized.files.end(),
                                          [&](const ListedFile& file) { return file.firm == firm; });
    if (!anyOfTheFirm)
        throw CommandFailure(ofMarket + " holds no files of firm " + firmText);

    std::vector<StickFile> files;
    std::vector<std::string> names;
    // The listings are matched by name without the first two characters of the file name
    // constants.
    if (firm == 1)
        names.push_back(ParametersFileName.substr(2));
    names.push_back(FirmFileName.substr(2));
    for (const std::string& name : names) {
        const std::optional<ListedFile> listed = LastListing(initialized, firm, name);
        if (!listed)
            throw CommandFailure(ofMarket + " holds no " + name + " of firm " + firmText);
        if (!listed->complete)
            throw CommandFailure("The record holds only part of " + name + " of firm " + firmText +
                                 ": the initialization failed while writing it");
        files.push_back(StickFile{initialization->folder(), 0, *listed});
    }

    // The newest whole copy: a round that failed while writing the file left
    // the stick's old one, which an older command kept.
    const std::string resultName = ResultFileName(firm).substr(2);
    // If round 3 kept only part of the file and round 2 all of it, round 2's listing is returned
    // with round 2's folder and number. Where no command has a whole copy, nothing is added and
    // nothing is thrown.
    for (auto command = results.commands().rbegin(); command != results.commands().rend(); ++command) {
        if (!command->description())
            continue;
        const std::optional<ListedFile> listed = LastListing(*command->description(), firm, resultName);
        if (listed && listed->complete) {
            files.push_back(StickFile{command->folder(), command->round(), *listed});
            break;
        }
    }
    return files;
}

int MarketFirmCount(const MarketResults& results)
{
    const MarketCommand* initialization = results.command(0);
    if (!initialization)
        return 0;
    // The highest firm number with a firm file is the count, so a file listed twice does not raise
    // it.
    int firms = 0;
    for (const ListedFile& file : initialization->description().value_or(CommandDescription{}).files) {
        if (file.name == FirmFileName.substr(2) && file.firm > firms)
            firms = file.firm;
    }
    return firms;
}

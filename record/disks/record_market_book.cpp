#include "record/disks/record_market_book.h"

#include <ctime>
#include <vector>

#include "game/files/command_failure.h"
#include "game/firm_count.h"
#include "game/operator.h"
#include "record/markets/command_choice.h"
#include "record/markets/market_in_play.h"
#include "record/markets/market_results.h"
#include "record/markets/market_status.h"
#include "record/markets/stick_files.h"
#include "record/recording/command_recorder.h"
#include "record/store/record_failure.h"
#include "record/store/record_files.h"

RecordMarketBook::RecordMarketBook(const MarketRecord& record, CommandRecorder* recorder,
                                   std::optional<std::string> chosen)
    : record_(&record), recorder_(recorder), chosen_(std::move(chosen))
{
}

DiskStanding RecordMarketBook::standing(const DiskHolding& holding)
{
    // What the record cannot say, the question leaves out.
    try {
        std::vector<MarketEntry> recorded = record_->markets();
        const std::string running = recorder_ != nullptr ? recorder_->marketFolder() : std::string();
        std::erase_if(recorded, [&](const MarketEntry& market) { return market.folder == running; });
        const std::vector<MarketEntry> markets = MarketsOfDisk(*record_, recorded, holding);
        if (markets.size() != 1)
            return {};
        return {markets.front().folder, MarketStanding(*record_, markets.front(), std::time(nullptr))};
    } catch (const RecordFailure&) {
        return {};
    }
}

std::optional<std::string> RecordMarketBook::marketInPlay()
{
    if (chosen_) {
        try {
            return ChooseRecordedMarket(*record_, chosen_).name;
        } catch (const CommandFailure&) {
            // A market the command line names that the record cannot tell is
            // no preference.
        }
    }
    try {
        const std::optional<MarketEntry> last = LastMarketPlayed(*record_, record_->markets());
        return last ? std::optional<std::string>(last->name) : std::nullopt;
    } catch (const RecordFailure&) {
        return std::nullopt;
    }
}

void RecordMarketBook::roundPlays(const std::string& market, int firmCount, const std::string& diskFolder, Operator& op)
{
    // A record that cannot be read does not hold the round up: the round is
    // kept where the record finds room for it, and what it could not keep is
    // told after the round.
    std::vector<MarketEntry> markets;
    try {
        markets = record_->markets();
    } catch (const RecordFailure&) {
        return;
    }
    // The markets of the record that this round's parameters name.
    DiskHolding disk{diskFolder, FirmFileNames{market, firmCount, 1}, std::nullopt};
    if (const std::optional<DiskHolding> held = ReadDiskHolding(record_->store().system(), diskFolder);
        held && held->names.market == market && held->names.firmCount == firmCount)
        disk = *held;
    std::vector<MarketEntry> candidates;
    int recordedFirms = 0;
    try {
        candidates = MarketsOfDisk(*record_, markets, disk);
        // No market of the name has as many firms: the round would play the
        // newest of them with firms dropped or added.
        for (auto it = markets.rbegin(); candidates.empty() && it != markets.rend(); ++it) {
            if (it->name == KeptName(market)) {
                recordedFirms = MarketFirmCount(MarketResults(*record_, *it));
                break;
            }
        }
    } catch (const RecordFailure&) {
        return;
    }
    if (recordedFirms != 0 && recordedFirms != firmCount)
        RefuseOtherFirmCount(market, firmCount, recordedFirms);
    // The command line's choice, where it is one of them.
    if (chosen_ && candidates.size() > 1) {
        std::optional<MarketEntry> named;
        try {
            named = ChooseRecordedMarket(*record_, chosen_);
        } catch (const CommandFailure&) {
        }
        std::erase_if(candidates, [&](const MarketEntry& one) { return !named || one.folder != named->folder; });
        if (candidates.empty())
            candidates = MarketsOfDisk(*record_, markets, disk);
    }
    if (candidates.empty())
        return;
    std::optional<MarketEntry> chosen = candidates.front();
    if (candidates.size() > 1)
        chosen = AskWhichMarket(*record_, candidates, op);
    if (!chosen)
        throw CommandFailure(SharedNameText(*record_, candidates));
    if (recorder_ != nullptr)
        recorder_->playsMarket(chosen->folder);
}

// The instructor's record as the commands ask it (MarketBook): where the
// market of a disk stands, which market is in play, and which market a round
// plays, settled before the round writes anything and handed to the command's
// recorder. Where markets share a name and neither the disk nor the command
// line tells them apart, the operator chooses; the text mode cannot, and the
// round stops with a line that names them.
#pragma once

#include <optional>
#include <string>

#include "game/drives/market_book.h"
#include "record/store/market_record.h"

class CommandRecorder;

class RecordMarketBook final : public MarketBook {
public:
    // The recorder, where there is one, keeps the round in the market it
    // settles; chosen: the market the command line names (--market), which
    // settles a round of its name without a question. All must outlive it.
    RecordMarketBook(const MarketRecord& record, CommandRecorder* recorder, std::optional<std::string> chosen);

    DiskStanding standing(const DiskHolding& holding) override;
    std::optional<std::string> marketInPlay() override;
    void roundPlays(const std::string& market, int firmCount, const std::string& diskFolder, Operator& op) override;

private:
    const MarketRecord* record_;
    CommandRecorder* recorder_;
    std::optional<std::string> chosen_;
};

/*
 * Takes a snapshot of what the record's folders hold and compares two snapshots to tell which
 * markets differ. Each market is summed up by its entries and by the state of its highest-numbered
 * command, and trouble in reading is kept as text within the snapshot. The comparison matches
 * markets by folder path and touches no disk.
 */
#include "record/store/record_signature.h"

#include <algorithm>
#include <map>

#include "record/store/market_record.h"
#include "record/store/record_failure.h"
#include "record/store/record_limits.h"

namespace {

// The folder of the market's last command, by its number; empty where it has
// none.
std::string LastCommandName(const std::vector<std::string>& names)
{
    std::string last;
    // Starting at zero shuts out names that are no command, for which commandNumber gives 0. Of
    // two folders with the same number the first one met stays.
    int highest = 0;
    for (const std::string& name : names) {
        CommandKind kind = CommandKind::Initialize;
        const int number = MarketRecord::commandNumber(name, kind);
        if (number > highest) {
            highest = number;
            last = name;
        }
    }
    return last;
}

MarketSignature LookAtMarket(const RecordStore& store, const std::string& folder)
{
    MarketSignature market;
    market.folder = folder;
    // A failure ends the step where it happens: the fields filled before it stay, its text becomes
    // the problem, and the caller goes on to the next market.
    market.problem = FailureText([&] {
                         market.names = store.entries(folder);
                         const std::string last = LastCommandName(market.names);
                         if (last.empty())
                             return;
                         const std::string command = RecordStore::join(folder, last);
                         market.lastCommandNames = store.entries(command);
                         market.lastDescription = store.read(RecordStore::join(command, MarketRecord::DescriptionName),
                                                             RecordLimit::DescriptionBytes);
                         // The lock is tried only where the command shows no end. A writer that
                         // stops without changing a file can then still be noticed, through this
                         // flag.
                         if (!market.lastDescription || ParseDescription(*market.lastDescription).interrupted())
                             market.lastInProgress = HeldByAnother(store, command);
                     }).value_or("");
    return market;
}

bool HoldsMarketFile(const MarketSignature& market)
{
    // Binary search needs the names in ascending order, and LookAtMarket keeps them in the order
    // the store gave them.
    return std::binary_search(market.names.begin(), market.names.end(), std::string(MarketRecord::MarketName));
}

} // namespace

RecordSignature ReadRecordSignature(const MarketRecord& record)
{
    RecordSignature signature;
    std::vector<std::string> folders;
    // When the root cannot be listed the signature has a problem and no markets, so a comparison
    // with an earlier one reports all of that one's markets as gone.
    signature.problem = FailureText([&] { folders = record.store().folders(record.root()); }).value_or("");
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : folders)
        signature.markets.push_back(LookAtMarket(record.store(), RecordStore::join(record.root(), name)));
    return signature;
}

bool RecordChange::touches(const std::string& marketFolder) const
{
    return std::find(markets.begin(), markets.end(), marketFolder) != markets.end();
}

RecordChange CompareRecordSignatures(const RecordSignature& before, const RecordSignature& after)
{
    RecordChange change;
    change.marketList = before.problem != after.problem;
    // Points into before, which outlives the map. With A and B before, and an unchanged B and a
    // new C after, C is reported as new, B is taken out, and A is left over as gone.
    std::map<std::string, const MarketSignature*> earlier;
    for (const MarketSignature& market : before.markets)
        earlier[market.folder] = &market;
    for (const MarketSignature& market : after.markets) {
        const auto found = earlier.find(market.folder);
        if (found == earlier.end()) {
            change.marketList = true;
            change.markets.push_back(market.folder);
            continue;
        }
        const MarketSignature& old = *found->second;
        // Only the map's entry goes; old refers to the market in before and stays valid.
        earlier.erase(found);
        if (old == market)
            continue;
        change.markets.push_back(market.folder);
        // A new command alone changes the market but not the list; the list changes when
        // market.txt appears or goes, or when the problem differs.
        if (HoldsMarketFile(old) != HoldsMarketFile(market) || old.problem != market.problem)
            change.marketList = true;
    }
    // The markets whose folders have gone.
    for (const auto& [folder, market] : earlier) {
        change.marketList = true;
        change.markets.push_back(folder);
    }
    return change;
}

/*
 * Settles which recorded market belongs to the disks at hand and words the choice where several
 * share a name. FindMarketInPlay keeps the markets that MarketsOfDisk allows for every disk and,
 * where none is left, turns to LastMarketPlayed. MarketToShow takes a settled market as it is and
 * puts an open choice to the operator through AskWhichMarket. NoteMarketPlayed writes the note
 * that LastMarketPlayed reads back; both reduce a folder to its BaseName, and the two must keep
 * doing so alike for the note to match.
 */
#include "record/markets/market_in_play.h"

#include <algorithm>

#include "game/files/command_failure.h"
#include "game/outside_text.h"
#include "record/markets/market_results.h"
#include "record/markets/stick_files.h"
#include "record/store/local_time.h"
#include "record/store/record_failure.h"
#include "record/store/record_limits.h"

namespace {

// The note of the last market played: its folder's name on one line.
const char* const InPlayName = "in-play.txt";

// Cuts at the last slash: "a/b/c" gives "c", and a path without a slash comes back whole.
std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The record's latest whole copy of the firm's result file in the market;
// nothing where it keeps none or cannot read it.
std::optional<std::string> LatestResultFile(const MarketRecord& record, const MarketEntry& market, int firm)
{
    try {
        const std::vector<StickFile> files = LatestStickFiles(record, market, firm);
        // Only the last entry of the list is looked at; where that is some other file, the market
        // counts as having no result file to compare.
        if (files.empty() || !files.back().listed.name.starts_with("resultfile"))
            return std::nullopt;
        return record.listedCopy(files.back().commandFolder, files.back().listed);
    } catch (const CommandFailure&) {
        // A RecordFailure too: what cannot be read is no match.
        return std::nullopt;
    }
}

// Compares names exactly and keeps the order of the list, so the result is ordered as the markets
// were.
std::vector<MarketEntry> Named(const std::vector<MarketEntry>& markets, const std::string& name)
{
    std::vector<MarketEntry> named;
    for (const MarketEntry& market : markets) {
        if (market.name == name)
            named.push_back(market);
    }
    return named;
}

} // namespace

std::vector<MarketEntry> MarketsOfDisk(const MarketRecord& record, const std::vector<MarketEntry>& markets,
                                       const DiskHolding& disk)
{
    std::vector<MarketEntry> candidates;
    // The comparison in Named is exact, so the disk's name is first put through KeptName.
    for (const MarketEntry& market : Named(markets, KeptName(disk.names.market))) {
        const int firms = MarketFirmCount(MarketResults(record, market));
        // A firm count of 0 rules no market out; any other count must equal the disk's.
        if (firms == 0 || firms == disk.names.firmCount)
            candidates.push_back(market);
    }
    // The result files are read only where they can decide something: with one candidate or none,
    // or a disk without a result file, the answer stands already.
    if (candidates.size() < 2 || !disk.resultFile)
        return candidates;
    std::vector<MarketEntry> matching;
    for (const MarketEntry& market : candidates) {
        // The disk's result file is present here, so a market for which LatestResultFile gives
        // nothing never equals it.
        if (LatestResultFile(record, market, disk.names.firm) == disk.resultFile)
            matching.push_back(market);
    }
    // The bytes may narrow the choice but not empty it: where no copy matches, the markets found
    // by name and firm count all stay possible.
    return matching.empty() ? candidates : matching;
}

MarketInPlay FindMarketInPlay(const MarketRecord& record, const std::vector<DiskHolding>& disks)
{
    const std::vector<MarketEntry> markets = record.markets();
    if (markets.empty())
        return {};
    // The disks in the drive, where they all name one market the record holds.
    std::vector<MarketEntry> candidates;
    // An empty candidate list cannot stand for "no disk seen yet", since the first disk may match
    // no market; a second disk must not then start the list afresh.
    bool first = true;
    for (const DiskHolding& disk : disks) {
        std::vector<MarketEntry> ofDisk = MarketsOfDisk(record, markets, disk);
        if (first) {
            candidates = std::move(ofDisk);
            first = false;
            continue;
        }
        // Two disks tell one market apart where each leaves it possible.
        std::erase_if(candidates, [&](const MarketEntry& market) {
            // Markets are told apart by folder, as names may be shared. If one disk allows A and B
            // and the next B and C, only B is left.
            return std::none_of(ofDisk.begin(), ofDisk.end(),
                                [&](const MarketEntry& other) { return other.folder == market.folder; });
        });
    }
    if (candidates.size() == 1)
        return {candidates.front(), {}};
    if (candidates.size() > 1)
        return {std::nullopt, candidates};

    // Reached without disks, or where no market suits them all. The markets are not empty here, so
    // there is a last one, and Named finds at least that one again.
    const std::optional<MarketEntry> last = LastMarketPlayed(record, markets);
    std::vector<MarketEntry> sameName = Named(markets, last->name);
    // The note alone does not settle a shared name: where another market has the same one, all of
    // them go back to the caller.
    if (sameName.size() == 1)
        return {last, {}};
    return {std::nullopt, sameName};
}

std::optional<MarketEntry> LastMarketPlayed(const MarketRecord& record, const std::vector<MarketEntry>& markets)
{
    if (markets.empty())
        return std::nullopt;
    std::optional<std::string> noted;
    try {
        noted = record.store().read(RecordStore::join(record.root(), InPlayName), RecordLimit::MarketFileBytes);
    } catch (const RecordFailure&) {
        // A note that is not as the program writes it is passed over.
    }
    // Takes off the line end that NoteMarketPlayed adds, without which no folder name would be
    // equal to the note.
    if (noted && noted->ends_with('\n'))
        noted->pop_back();
    // A note naming a folder that is not among the markets matches nothing and falls through to
    // the choice below.
    for (const MarketEntry& market : markets) {
        if (noted && BaseName(market.folder) == *noted)
            return market;
    }
    // A record from before the note: the newest market, as one with a name
    // is what the class plays rather than one that was left without.
    return markets[FirstShownMarket(markets)];
}

void NoteMarketPlayed(const MarketRecord& record, const std::string& marketFolder)
{
    // Only the last part of the path is written, as LastMarketPlayed compares the note with the
    // BaseName of each folder.
    record.store().replace(RecordStore::join(record.root(), InPlayName), BaseName(marketFolder) + "\n");
}

std::string MarketStartText(const MarketRecord& record, const MarketEntry& market)
{
    // Builds the market's results anew, which lists its commands in the record at each call. The
    // count takes in every round command, also one that did not end well.
    const int rounds = MarketResults(record, market).roundCount();
    const std::string played = rounds == 0   ? std::string("no round played")
                               : rounds == 1 ? std::string("1 round played")
                                             : std::to_string(rounds) + " rounds played";
    // A time that LocalRecordTime cannot turn into local time is shown as it was recorded.
    return "started " + LocalRecordTime(market.initialized).value_or(market.initialized) + ", " + played;
}

std::string MarketChoiceText(const MarketRecord& record, const MarketEntry& market)
{
    return Isolated(ShownMarketName(market.name)) + ", " + MarketStartText(record, market);
}

std::string SharedNameText(const MarketRecord& record, const std::vector<MarketEntry>& markets)
{
    // The name is taken from the first market, so the caller passes markets that share one; an
    // empty list gives an empty name.
    const std::string name = markets.empty() ? std::string() : markets.front().name;
    std::string text =
        "The record holds " + std::to_string(markets.size()) + " markets named '" + Isolated(name) + "': ";
    for (std::size_t i = 0; i < markets.size(); ++i) {
        if (i > 0)
            text += i + 1 == markets.size() ? " and " : ", ";
        // The name is said once, before the list: the markets' own may be
        // that name in other spellings.
        text += Isolated(BaseName(markets[i].folder)) + " (" + MarketStartText(record, markets[i]) + ")";
    }
    return text + ". Pick one with --market and its folder's name";
}

std::string SharedNameQuestion(const std::vector<MarketEntry>& markets)
{
    const std::string name = markets.empty() ? std::string() : markets.front().name;
    return "The record holds " + std::to_string(markets.size()) + " markets named '" + Isolated(name) +
           "'. Which one is it?";
}

std::optional<MarketEntry> AskWhichMarket(const MarketRecord& record, const std::vector<MarketEntry>& markets,
                                          Operator& op)
{
    std::vector<std::string> choices;
    // The choices keep the order of the markets, so the index the operator returns is also the
    // index of the market.
    for (const MarketEntry& market : markets)
        choices.push_back(MarketChoiceText(record, market));
    const std::optional<std::size_t> chosen = op.ChooseMarket(SharedNameQuestion(markets), choices);
    // An index beyond the list counts as no choice, which keeps the access below within bounds.
    if (!chosen || *chosen >= markets.size())
        return std::nullopt;
    return markets[*chosen];
}

std::optional<std::string> MarketToShow(const MarketRecord& record, const std::vector<DiskHolding>& disks, Operator& op)
{
    MarketInPlay inPlay;
    try {
        inPlay = FindMarketInPlay(record, disks);
    } catch (const RecordFailure&) {
        return std::nullopt;
    }
    // A settled market is returned without a question; the operator is asked only where sameName
    // holds markets.
    if (inPlay.market)
        return BaseName(inPlay.market->folder);
    if (inPlay.sameName.empty())
        return std::nullopt;
    const std::optional<MarketEntry> chosen = AskWhichMarket(record, inPlay.sameName, op);
    if (!chosen)
        return std::nullopt;
    return BaseName(chosen->folder);
}

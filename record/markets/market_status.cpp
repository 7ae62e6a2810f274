/*
 * Puts a market's standing into one line: MarketStatusLine settles which market is meant, and
 * MarketStanding words that market's last command. The name in the form given, a note on namesakes
 * if there are any, and the standing are then joined. The moment called now comes from the caller
 * and only decides whether a time needs its day in front.
 */
#include "record/markets/market_status.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "record/markets/market_in_play.h"
#include "record/markets/market_results.h"
#include "record/store/local_time.h"
#include "record/store/market_record.h"

namespace {

// A time of the record (2026-12-16T03:43:19Z) as the local time of day, with
// the day in front where it is not the day of now; empty where it is no time.
std::string LocalTime(const std::string& recorded, std::time_t now)
{
    const std::optional<std::tm> local = LocalRecordParts(recorded);
    std::tm today{};
    if (!local || localtime_r(&now, &today) == nullptr)
        return std::string();
    // Both sides are local days, so a round recorded at 23:30 UTC counts as the next day one hour
    // east. The year is compared too, because the day of the year repeats: 16 December 2025 and
    // 2026 are both day 349.
    if (local->tm_year != today.tm_year || local->tm_yday != today.tm_yday)
        return LocalTimeText(*local, false);
    char minute[32];
    std::snprintf(minute, sizeof minute, "%02d:%02d", local->tm_hour, local->tm_min);
    return minute;
}

} // namespace

std::string MarketStanding(const MarketRecord& record, const MarketEntry& market, std::time_t now)
{
    const MarketResults results(record, market);
    const MarketCommand* last = results.last();
    if (!last)
        return "nothing played yet";
    const bool round = last->isRound();
    const std::string what = round ? "round " + std::to_string(last->round()) : std::string("initialization");
    const std::string time = LocalTime(last->time(), now);
    if (last->complete()) {
        const std::string done = round ? what + " played" : std::string("initialized");
        // Without a readable time the blank goes too: "round 3 played", not "round 3 played ".
        return done + (time.empty() ? std::string() : " " + time);
    }
    const int firm = last->lastFirmWritten();
    if (firm == 0)
        return what + (round ? " stopped before any result file" : " stopped before any firm");
    return what + " stopped after firm " + std::to_string(firm);
}

std::string MarketStatusLine(const MarketRecord& record, const std::vector<DiskHolding>& disks, std::time_t now,
                             const OutsideForm& form)
{
    const MarketInPlay inPlay = FindMarketInPlay(record, disks);
    if (!inPlay.market && inPlay.sameName.empty())
        return "The record holds no market yet.";
    // Of markets that share a name, the line shows the one played last, and
    // says that there are others.
    std::optional<MarketEntry> shown = inPlay.market;
    std::string others;
    // With no market settled, the return above guarantees that sameName holds at least one entry,
    // so back() is valid here.
    if (!shown) {
        const std::optional<MarketEntry> last = LastMarketPlayed(record, record.markets());
        // The market played last in the whole record may bear another name. It is taken only if
        // its folder is among the namesakes; otherwise the last of them is shown.
        const bool lastIsOne = std::any_of(inPlay.sameName.begin(), inPlay.sameName.end(),
                                           [&](const MarketEntry& market) { return market.folder == last->folder; });
        shown = lastIsOne ? *last : inPlay.sameName.back();
        others = " (one of " + std::to_string(inPlay.sameName.size()) + " markets of this name)";
    }
    return InForm(form, ShownMarketName(shown->name)) + others + ": " + MarketStanding(record, *shown, now);
}

std::string MarketStatusLine(const MarketRecord& record, std::time_t now, const OutsideForm& form)
{
    return MarketStatusLine(record, {}, now, form);
}

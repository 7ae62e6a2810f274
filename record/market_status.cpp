/*
 * Builds the status line afresh from the record on each call and keeps nothing between calls. The
 * market list yields one market, its results yield the last command, and whether that command
 * completed decides between a time and the place where it stopped. A missing market or command
 * ends the line early, so later steps can rely on both.
 */
#include "record/market_status.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "record/local_time.h"
#include "record/market_record.h"
#include "record/market_results.h"

namespace {

// A time of the record (2026-12-16T03:43:19Z) as the local time of day, with
// the day in front where it is not the day of now; empty where it is no time.
std::string LocalTime(const std::string& recorded, std::time_t now)
{
    const std::optional<std::tm> local = LocalRecordParts(recorded);
    std::tm today{};
    if (!local || localtime_r(&now, &today) == nullptr)
        return std::string();
    // The day of the year recurs every year, so the year must match too before the day is left
    // out.
    if (local->tm_year != today.tm_year || local->tm_yday != today.tm_yday)
        return LocalTimeText(*local, false);
    char minute[32];
    std::snprintf(minute, sizeof minute, "%02d:%02d", local->tm_hour, local->tm_min);
    return minute;
}

} // namespace

std::string MarketStatusLine(const MarketRecord& record, std::time_t now)
{
    const std::vector<MarketEntry> markets = record.markets();
    if (markets.empty())
        return "The record holds no market yet.";
    // Indexing is sound only because the empty list has returned above.
    const MarketResults results(record, markets[FirstShownMarket(markets)]);
    const std::string name = results.shownName() + ": ";
    const MarketCommand* last = results.last();
    if (!last)
        return name + "nothing played yet";
    const bool round = last->isRound();
    const std::string what = round ? "round " + std::to_string(last->round()) : std::string("initialization");
    const std::string time = LocalTime(last->time(), now);
    if (last->complete()) {
        const std::string done = round ? what + " played" : std::string("initialized");
        return name + done + (time.empty() ? std::string() : " " + time);
    }
    const int firm = last->lastFirmWritten();
    // Firm 0 stands for no firm written.
    if (firm == 0)
        return name + what + (round ? " stopped before any result file" : " stopped before any firm");
    return name + what + " stopped after firm " + std::to_string(firm);
}

#include "record/market_status.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "record/local_time.h"
#include "record/market_record.h"

namespace {

// A time of the record (2026-12-16T03:43:19Z) as the local time of day, with
// the day in front where it is not the day of now; empty where it is no time.
std::string LocalTime(const std::string& recorded, std::time_t now)
{
    std::tm parts{};
    if (std::sscanf(recorded.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6)
        return std::string();
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    const std::time_t when = timegm(&parts);
    std::tm local{};
    std::tm today{};
    localtime_r(&when, &local);
    localtime_r(&now, &today);
    const bool sameDay = local.tm_year == today.tm_year && local.tm_yday == today.tm_yday;
    // English month names whatever the locale, as every word of the program
    // is English; "16 Dec 2026 10:05" without its year.
    const std::string full = LocalRecordTime(recorded).value_or(std::string());
    const std::size_t year = full.rfind(' ', full.rfind(' ') - 1);
    if (full.empty() || year == std::string::npos)
        return std::string();
    const std::string minute = full.substr(full.rfind(' ') + 1);
    return sameDay ? minute : full.substr(0, year) + " " + minute;
}

// The highest firm whose result file the command wrote whole, or 0.
int LastFirmWritten(const MarketRecord& record, const CommandEntry& command)
{
    const std::optional<CommandDescription> description = record.describe(command.folder);
    int last = 0;
    for (const ListedFile& file : description ? description->files : std::vector<ListedFile>{}) {
        if (file.complete && file.name == "resultfile" + std::to_string(file.firm))
            last = std::max(last, file.firm);
    }
    return last;
}

} // namespace

std::string MarketStatusLine(const MarketRecord& record, std::time_t now)
{
    const std::vector<MarketEntry> markets = record.markets();
    if (markets.empty())
        return "The record holds no market yet.";
    const MarketEntry* chosen = &markets.back();
    for (auto it = markets.rbegin(); it != markets.rend(); ++it) {
        if (!it->name.empty()) {
            chosen = &*it;
            break;
        }
    }
    const std::string name = (chosen->name.empty() ? std::string("(no name)") : chosen->name) + ": ";
    const std::vector<CommandEntry> commands = record.commands(chosen->folder);
    if (commands.empty())
        return name + "nothing played yet";
    const CommandEntry& last = commands.back();
    int rounds = 0;
    for (const CommandEntry& command : commands)
        rounds += command.kind == "round" ? 1 : 0;
    const bool round = last.kind == "round";
    const std::string what = round ? "round " + std::to_string(rounds) : std::string("initialization");
    const std::string time = LocalTime(last.time, now);
    if (last.complete) {
        const std::string done = round ? what + " played" : std::string("initialized");
        return name + done + (time.empty() ? std::string() : " " + time);
    }
    const int firm = LastFirmWritten(record, last);
    if (firm == 0)
        return name + what + (round ? " stopped before any result file" : " stopped before any firm");
    return name + what + " stopped after firm " + std::to_string(firm);
}

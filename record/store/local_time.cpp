/*
 * Reads the record's UTC time text and words it in local time. Text is parsed and range-checked
 * into seconds, the seconds become local calendar parts, and one formatter makes the final text
 * from those. Text that fails the parse gives nothing at each later step.
 */
#include "record/store/local_time.h"

#include <cstdio>
#include <ctime>

namespace {

// Indexed by tm_mon, which counts from 0, so 11 is Dec.
const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::optional<std::time_t> RecordTimeValue(const std::string& recorded)
{
    std::tm parts{};
    char zone = 0;
    int length = 0;
    // The %n is not counted among the 7 conversions; it stores how many characters were read. For
    // 2026-12-16T07:10:05Z that is 20, the whole text, and one more character after the Z would
    // make the sizes differ.
    if (std::sscanf(recorded.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &length) != 7)
        return std::nullopt;
    // Anything after the Z, or a field out of its range, makes it no time of
    // the record: timegm would carry a 13th month into the next year.
    if (zone != 'Z' || static_cast<std::size_t>(length) != recorded.size() || parts.tm_mon < 1 || parts.tm_mon > 12 ||
        parts.tm_mday < 1 || parts.tm_mday > 31 || parts.tm_hour < 0 || parts.tm_hour > 23 || parts.tm_min < 0 ||
        parts.tm_min > 59 || parts.tm_sec < 0 || parts.tm_sec > 60)
        return std::nullopt;
    // A tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // Takes the parts as UTC, where mktime would take them as local time.
    return timegm(&parts);
}

std::optional<std::tm> LocalRecordParts(const std::string& recorded)
{
    const std::optional<std::time_t> when = RecordTimeValue(recorded);
    std::tm local{};
    if (!when || localtime_r(&*when, &local) == nullptr)
        return std::nullopt;
    return local;
}

std::string LocalTimeText(std::time_t when)
{
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr)
        return std::string();
    return LocalTimeText(local, true);
}

// The month indexes the table directly, so tm_mon must be from 0 to 11, as localtime_r leaves it.
std::string LocalTimeText(const std::tm& local, bool withYear)
{
    char text[48];
    if (withYear)
        std::snprintf(text, sizeof text, "%d %s %d %02d:%02d", local.tm_mday, Months[local.tm_mon],
                      local.tm_year + 1900, local.tm_hour, local.tm_min);
    else
        std::snprintf(text, sizeof text, "%d %s %02d:%02d", local.tm_mday, Months[local.tm_mon], local.tm_hour,
                      local.tm_min);
    return std::string(text);
}

std::optional<std::string> LocalRecordTime(const std::string& recorded)
{
    const std::optional<std::tm> local = LocalRecordParts(recorded);
    if (!local)
        return std::nullopt;
    return LocalTimeText(*local, true);
}

// A time as the record keeps it (UTC, 2026-12-16T07:10:05Z) shown in the
// instructor's local time zone, as the TZ environment and the system set it:
// "16 Dec 2026 10:05". English month names whatever the locale, as every other
// word of the program is English. It reads no file.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// The local day and minute of a recorded time; nothing where the text is no
// time in the record's form.
std::optional<std::string> LocalRecordTime(const std::string& recorded);

// The same as the local calendar time, for a caller that shows less of it.
std::optional<std::tm> LocalRecordParts(const std::string& recorded);

// The recorded time as seconds since 1970; nothing where the text is no time
// in the record's form.
std::optional<std::time_t> RecordTimeValue(const std::string& recorded);

// "16 Dec 2026 10:05" for a time as the system keeps it.
std::string LocalTimeText(std::time_t when);

// "16 Dec 2026 10:05", or without the year "16 Dec 10:05".
std::string LocalTimeText(const std::tm& local, bool withYear);

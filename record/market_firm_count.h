// How many firms a recorded market has: read from the first parameters file
// its record keeps (firm 1's copy of its "Initialize", or what its first
// round read), by the rule a round reads it, so that a round can be held to
// the market it was initialized as. It reads the record and writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class MarketRecord;

// The number of firms in a parameters file as a round reads it (the first
// whole number after the name's line, 0 where there is none); nothing where
// the round could not read it.
std::optional<std::int32_t> ParametersFirmCount(std::string_view bytes);

// The number of firms of the market a round of that name is kept in (the
// newest market of exactly that name); nothing where the record holds no
// such market or no parameters file of it. Throws RecordFailure where the
// record cannot be read.
std::optional<std::int32_t> RecordedFirmCount(const MarketRecord& record, const std::string& marketName);

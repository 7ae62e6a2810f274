// The one limit on a market's size: its firms must fit the firm table. Both
// the typed number of "Initialize" and the number read back by a round are
// held to it before any firm is touched.
#pragma once

#include <cstdint>
#include <string>

#include "game/files/command_failure.h"
#include "game/state.h"

// Fails the command when firmCount is above MaxFirms; counts of 0 or less
// pass (they simply prepare or play no firm).
inline void RefuseTooManyFirms(std::int32_t firmCount)
{
    if (firmCount <= MaxFirms)
        return;
    throw CommandFailure(std::to_string(firmCount) + " firms are too many: a market has at most " +
                         std::to_string(MaxFirms));
}

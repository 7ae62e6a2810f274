// The one limit on a market's size: its firms must fit the firm table. Both
// the typed number of "Initialize" and the number read back by a round are
// held to it before any firm is touched. And the refusal of a round whose
// parameters count other firms than its market has.
#pragma once

#include <cstdint>
#include <string>

#include "game/files/command_failure.h"
#include "game/outside_text.h"

// The number of firms a market can hold.
inline constexpr int MaxFirms = 10;

// Fails the command when firmCount is above MaxFirms; counts of 0 or less
// pass (they simply prepare or play no firm).
inline void RefuseTooManyFirms(std::int32_t firmCount)
{
    if (firmCount <= MaxFirms)
        return;
    throw CommandFailure(std::to_string(firmCount) + " firms are too many: a market has at most " +
                         std::to_string(MaxFirms));
}

// "The parameters file says 2 firms; market Harbour has 3": a round's
// parameters file counts other firms than the market it names was initialized
// with (a student's disk holds it), so the round is not played.
[[noreturn]] inline void RefuseOtherFirmCount(const std::string& market, std::int32_t said, std::int32_t known)
{
    throw CommandFailure("The parameters file says " + std::to_string(said) + (said == 1 ? " firm" : " firms") +
                         "; market " + Isolated(market) + " has " + std::to_string(known));
}

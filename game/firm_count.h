// The one limit on a market's size: its firms must fit the firm table. Both
// the typed number of "Initialize" and the number read back by a round are
// held to it before any firm is touched. And the refusals of a round whose
// parameters name another market, or count other firms, than it was made as.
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

// "The parameters file says market bax; the firm file beside it says market
// bay": the parameters file names another market than the disk that holds it
// was initialized for, so the round is not played.
[[noreturn]] inline void RefuseOtherMarket(const std::string& said, const std::string& known)
{
    const std::string parameters = said.empty() ? "names no market" : "says market " + Isolated(said);
    throw CommandFailure("The parameters file " + parameters + "; the firm file beside it says market " +
                         Isolated(known));
}

// The students' disks hold a firm file beside the parameters file, written
// with it; without one nothing tells which market the parameters are of.
[[noreturn]] inline void RefuseParametersWithoutFirmFile()
{
    throw CommandFailure("The parameters file has no firm file beside it to name its market");
}

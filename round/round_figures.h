// The figures of one round that belong to the round driver's run alone: each
// firm's share, guests and revenues, and what the run passed over. The game state keeps none of them; the
// driver makes them zero-filled and drops them when it returns.
#pragma once

#include <cstdint>

#include "game/state.h"

// A per-firm array of one round, numbered by firm 1 to MaxFirms.
template <typename T>
using PerFirm = NumberedArray<T, MaxFirms>;

// The figures of one run of the round driver; made zero-filled by it and
// dropped when it returns.
struct RoundFigures {
    PerFirm<double> sharePercent; // a whole percentage
    PerFirm<std::int32_t> guests;
    PerFirm<std::int32_t> revenueIndividuals;
    PerFirm<std::int32_t> revenueGroups;
    PerFirm<std::int32_t> revenueALaCarte;
    // The firms whose decisions entry was no regular file (a FIFO, a socket,
    // a device) and was passed over as if there were none: the round never
    // reads it, and the instructor's record notes it.
    PerFirm<bool> decisionsPassedOver;
};

// The program's random generator: re-seeded from the time of day with the
// clock's full nanosecond resolution, so two firms whose notices are dismissed
// within the same second still receive different draws; no two re-seeds in one
// process use the same seed. Tests use a fixed seed instead
// (tests/support/fixed_seed_random.h).
#pragma once

#include <cstdint>

#include "round/random_source.h"
#include "round/seeded_random.h"

// The next seed from the time of day: never the same one twice in a process.
// Whatever else re-seeds from the clock (the record's seed log) takes its
// seeds from here, so it draws exactly what ClockRandom would.
std::uint64_t NextClockSeed();

class ClockRandom final : public RandomSource {
public:
    // Seeds from the clock at once, so even a draw before any re-seed varies.
    ClockRandom();

    void reseedFromClock() override;
    std::int32_t draw(std::int32_t bound) override;

private:
    SeededRandom generator_;
};

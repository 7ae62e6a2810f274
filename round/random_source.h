// The random generator of the round: re-seeded from the clock before each
// firm's decisions and before the demand cap, then drawn from. The clock form
// serves the program; tests give a form whose every re-seed uses a fixed seed.
#pragma once

#include <cstdint>

class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Starts a fresh sequence from the time of day.
    virtual void reseedFromClock() = 0;

    // A whole number from 0 to bound - 1, each equally likely; bound >= 1.
    virtual std::int32_t draw(std::int32_t bound) = 0;
};

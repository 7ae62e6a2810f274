// A seedable pseudo-random generator, xoshiro256** seeded through SplitMix64,
// with a draw that is uniform over 0 to n - 1. Both are written out here, so a
// seed gives the same numbers with every compiler and standard library, and a
// re-seed costs a few instructions (the round re-seeds once per firm).
// It knows nothing of clocks; see ClockRandom.
#pragma once

#include <array>
#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0) { this->seed(seed); }

    // Starts the sequence that belongs to this seed.
    void seed(std::uint64_t value);

    // A whole number from 0 to bound - 1, each equally likely. Throws
    // std::logic_error for a bound below 1.
    std::int32_t draw(std::int32_t bound);

private:
    std::array<std::uint64_t, 4> state_{};

    std::uint64_t next();
};

// A seedable pseudo-random generator: the 64-bit Mersenne Twister with a draw
// that is uniform over 0 to n - 1. The draw is written out here rather than
// taken from a standard distribution, so a seed gives the same numbers with
// every standard library. It knows nothing of clocks; see ClockRandom.
#pragma once

#include <cstdint>
#include <random>

class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed = 0) : engine_(seed) {}

    // Starts the sequence that belongs to this seed.
    void seed(std::uint64_t value) { engine_.seed(value); }

    // A whole number from 0 to bound - 1, each equally likely. Throws
    // std::logic_error for a bound below 1.
    std::int32_t draw(std::int32_t bound);

private:
    std::mt19937_64 engine_;
};

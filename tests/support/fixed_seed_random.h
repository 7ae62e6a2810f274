// A random source for tests: every re-seed "from the clock" starts the same
// sequence again from a fixed seed, so a round's draws are reproducible.
// It counts the re-seeds; the draws are those of SeededRandom.
#pragma once

#include <cstdint>

#include "round/random_source.h"
#include "round/seeded_random.h"

class FixedSeedRandom final : public RandomSource {
public:
    explicit FixedSeedRandom(std::uint64_t seed);

    void reseedFromClock() override;
    std::int32_t draw(std::int32_t bound) override;

    int reseedCount() const { return reseedCount_; }

private:
    std::uint64_t seed_;
    SeededRandom generator_;
    int reseedCount_ = 0;
};

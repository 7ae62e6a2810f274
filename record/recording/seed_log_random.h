// The program's random generator with a log of its seeds: it re-seeds from the
// clock exactly as ClockRandom does and keeps every seed in the order it was
// taken, so that the instructor's record can play a round again. It draws the
// same numbers as ClockRandom would for the same seeds; it decides nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "round/random_source.h"
#include "round/seeded_random.h"

class SeedLogRandom final : public RandomSource {
public:
    // Takes its seeds from NextClockSeed unless a test gives another supplier.
    SeedLogRandom();
    explicit SeedLogRandom(std::function<std::uint64_t()> seedSupplier);

    void reseedFromClock() override;
    std::int32_t draw(std::int32_t bound) override;

    // The seeds taken since the last clearSeeds, in order.
    const std::vector<std::uint64_t>& seeds() const { return seeds_; }
    void clearSeeds() { seeds_.clear(); }
    // Called after each seed is taken, with all of them so far; empty for none.
    void watchSeeds(std::function<void(const std::vector<std::uint64_t>&)> watcher) { watcher_ = std::move(watcher); }

private:
    std::function<std::uint64_t()> seedSupplier_;
    SeededRandom generator_;
    std::vector<std::uint64_t> seeds_;
    std::function<void(const std::vector<std::uint64_t>&)> watcher_;
};

#include "record/recording/seed_log_random.h"

#include <utility>

#include "round/clock_random.h"

SeedLogRandom::SeedLogRandom() : SeedLogRandom(NextClockSeed) {}

SeedLogRandom::SeedLogRandom(std::function<std::uint64_t()> seedSupplier) : seedSupplier_(std::move(seedSupplier))
{
    // Like ClockRandom, a draw before any re-seed still varies; this seed is
    // not logged because a round re-seeds before every draw it makes.
    generator_.seed(seedSupplier_());
}

void SeedLogRandom::reseedFromClock()
{
    const std::uint64_t seed = seedSupplier_();
    seeds_.push_back(seed);
    generator_.seed(seed);
    if (watcher_)
        watcher_(seeds_);
}

std::int32_t SeedLogRandom::draw(std::int32_t bound)
{
    return generator_.draw(bound);
}

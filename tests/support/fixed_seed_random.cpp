/*
 * Returns the generator to its stored seed on each re-seed, so the same draws follow again.
 */
#include "tests/support/fixed_seed_random.h"

FixedSeedRandom::FixedSeedRandom(std::uint64_t seed) : seed_(seed), generator_(seed) {}

void FixedSeedRandom::reseedFromClock()
{
    ++reseedCount_;
    generator_.seed(seed_);
}

std::int32_t FixedSeedRandom::draw(std::int32_t bound)
{
    return generator_.draw(bound);
}

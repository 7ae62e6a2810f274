// The program's generator: every re-seed from the clock starts a different
// sequence, even when two come within the same second.
#include "round/clock_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(ClockRandom& random)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(random.draw(1000000));
    return values;
}

TEST(ClockRandom, ReseedsInQuickSuccessionGiveDifferentSequences)
{
    ClockRandom random;
    std::vector<std::vector<std::int32_t>> sequences;
    for (int i = 0; i < 20; ++i) {
        random.reseedFromClock();
        sequences.push_back(Draws(random));
    }
    for (std::size_t i = 0; i < sequences.size(); ++i)
        for (std::size_t j = i + 1; j < sequences.size(); ++j)
            EXPECT_NE(sequences[i], sequences[j]) << "re-seeds " << i << " and " << j;
}

TEST(ClockRandom, TwoGeneratorsMadeTogetherDiffer)
{
    ClockRandom first;
    ClockRandom second;
    EXPECT_NE(Draws(first), Draws(second));
}

} // namespace

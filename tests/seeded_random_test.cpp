// The seedable generator: a seed fixes the sequence, every draw lies within
// its bound, and the draws spread evenly over it.
#include "round/seeded_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

std::vector<std::int32_t> Draws(SeededRandom& random, std::int32_t bound, int count)
{
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.draw(bound));
    return values;
}

TEST(SeededRandom, ASeedFixesTheSequence)
{
    SeededRandom first(42);
    SeededRandom second(7);
    second.draw(100);
    second.seed(42);
    EXPECT_EQ(Draws(first, 2800, 50), Draws(second, 2800, 50));

    SeededRandom other(43);
    first.seed(42);
    EXPECT_NE(Draws(first, 2800, 50), Draws(other, 2800, 50));
}

// The generator and the draw are written out, so these values hold with every
// compiler and standard library (they were checked against a separate
// implementation of SplitMix64 and xoshiro256**); a change here changes every
// fixed-seed round.
TEST(SeededRandom, KnownSequenceOfSeedOne)
{
    SeededRandom random(1);
    EXPECT_EQ(Draws(random, 1000000, 5), (std::vector<std::int32_t>{79557, 540522, 690900, 545383, 680371}));
}

TEST(SeededRandom, DrawsStayWithinTheirBounds)
{
    SeededRandom random(5);
    for (std::int32_t bound : {1, 2, 3, 20, 300, 2800, 10000, 2147483647}) {
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t value = random.draw(bound);
            ASSERT_GE(value, 0) << "bound " << bound;
            ASSERT_LT(value, bound) << "bound " << bound;
        }
    }
}

TEST(SeededRandom, DrawsSpreadEvenly)
{
    SeededRandom random(9);
    constexpr int Count = 300000;
    std::array<int, 3> counts{};
    for (int i = 0; i < Count; ++i)
        ++counts[random.draw(3)];
    for (int value = 0; value < 3; ++value)
        EXPECT_NEAR(counts[value], Count / 3, 1000) << "value " << value; // about 4 standard deviations

    // Both values of the salary increase's draw occur.
    std::array<int, 2> halves{};
    for (int i = 0; i < 1000; ++i)
        ++halves[random.draw(2)];
    EXPECT_GT(halves[0], 400);
    EXPECT_GT(halves[1], 400);
}

TEST(SeededRandom, BoundBelowOneIsRefused)
{
    SeededRandom random(1);
    EXPECT_EQ(random.draw(1), 0);
    EXPECT_THROW(random.draw(0), std::logic_error);
    EXPECT_THROW(random.draw(-5), std::logic_error);
}

} // namespace

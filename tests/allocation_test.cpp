// The division of the market: shares from the weights, the demand under its
// random cap, the guests, and currentFirm as the counter of the three passes.
#include "round/allocation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/files/memory_file_system.h"
#include "game/state.h"
#include "round/round_figures.h"
#include "tests/support/scripted_random.h"

namespace {

struct Case {
    const char* name;
    std::int32_t firmCount;
    std::vector<double> weights;       // ShareWeight of firms 1, 2, ...
    std::vector<double> contributions; // DemandContribution of firms 1, 2, ...
    std::int32_t draw;                 // the draw from 0 to 2799
    std::vector<double> shares;
    double demand;
    std::vector<std::int32_t> guests;
};

const Case Cases[] = {
    {"one firm under the cap", 1, {5}, {2000}, 2799, {100}, 2000, {2000}},
    {"one firm over the cap", 1, {300}, {2499}, 1700, {100}, 1700, {1700}},
    {"weights 1 and 2", 2, {1, 2}, {1500, 1500}, 2799, {33, 66}, 3000, {990, 1980}},
    // The cap 2000 × 3 equals the summed demand and leaves it unchanged; the
    // guests add up to 99 percent of it.
    {"three equal weights, cap equal to the demand",
     3,
     {7, 7, 7},
     {2000, 2000, 2000},
     2000,
     {33, 33, 33},
     6000,
     {1980, 1980, 1980}},
    {"one below the demand", 3, {7, 7, 7}, {2000, 2000, 2000}, 1999, {33, 33, 33}, 5997, {1979, 1979, 1979}},
    {"share 7 of 1234", 2, {7, 93}, {1500, 2499}, 617, {7, 93}, 1234, {86, 1147}},
    {"share 33 of 5000",
     4,
     {33, 33, 33, 1},
     {1500, 1500, 1500, 1500},
     1250,
     {33, 33, 33, 1},
     5000,
     {1650, 1650, 1650, 50}},
    {"a draw of 0", 2, {150, 150}, {2499, 2499}, 0, {50, 50}, 0, {0, 0}},
    {"ten firms",
     10,
     {300, 1, 1, 1, 1, 1, 1, 1, 1, 2},
     std::vector<double>(10, 2499),
     2799,
     {96, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     24990,
     {23990, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

class AllocateMarketTest : public ::testing::Test {
protected:
    MemoryFileSystem fileSystem;
    GameState state{fileSystem, "disk"};
    RoundFigures figures;
};

TEST_F(AllocateMarketTest, SharesDemandAndGuests)
{
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        state.firmCount = c.firmCount;
        for (int f = 1; f <= c.firmCount; ++f) {
            state.firms[f].field(FirmField::ShareWeight) = c.weights[f - 1];
            state.firms[f].field(FirmField::DemandContribution) = c.contributions[f - 1];
            figures.sharePercent[f] = -1;
            figures.guests[f] = -1;
        }
        ScriptedRandom random({c.draw});
        state.currentFirm = 0;
        AllocateMarket(state, figures, random);

        EXPECT_EQ(random.reseedsAt, std::vector<int>{0});
        EXPECT_EQ(random.bounds, std::vector<std::int32_t>{2800});
        EXPECT_EQ(state.industryDemand, c.demand);
        EXPECT_EQ(state.currentFirm, c.firmCount + 1);
        for (int f = 1; f <= c.firmCount; ++f) {
            EXPECT_EQ(figures.sharePercent[f], c.shares[f - 1]) << "firm " << f;
            EXPECT_EQ(figures.guests[f], c.guests[f - 1]) << "firm " << f;
        }
    }
}

// The third firm's weight must count in the first firm's share: every share
// is taken from the total of all weights.
TEST_F(AllocateMarketTest, EveryShareUsesTheTotalOfAllWeights)
{
    state.firmCount = 3;
    const double weights[] = {100, 100, 200};
    for (int f = 1; f <= 3; ++f) {
        state.firms[f].field(FirmField::ShareWeight) = weights[f - 1];
        state.firms[f].field(FirmField::DemandContribution) = 2000;
    }
    ScriptedRandom random({1000});
    AllocateMarket(state, figures, random);
    EXPECT_EQ(figures.sharePercent[1], 25);
    EXPECT_EQ(figures.sharePercent[3], 50);
    // ... and every firm's guests come from the capped demand.
    EXPECT_EQ(state.industryDemand, 3000);
    EXPECT_EQ(figures.guests[1], 750);
    EXPECT_EQ(figures.guests[3], 1500);
}

// With no firm, or a negative count read from a hand-edited file, no firm loop
// runs and currentFirm keeps its value; the re-seed and the draw still happen,
// and a cap below 0 becomes the demand.
TEST_F(AllocateMarketTest, NoFirmLoopRunsForACountBelowOne)
{
    struct NoFirmCase {
        std::int32_t firmCount;
        std::int32_t draw;
        double demand;
    };
    const NoFirmCase cases[] = {
        {0, 2799, 0},
        {-3, 5, -15},
        {-3, 0, 0},
        // 2799 × -2^31 wraps around in 32 bits to -2^31.
        {INT32_MIN, 2799, INT32_MIN},
    };
    for (const NoFirmCase& c : cases) {
        SCOPED_TRACE("firm count " + std::to_string(c.firmCount) + ", draw " + std::to_string(c.draw));
        state.firmCount = c.firmCount;
        state.currentFirm = 7;
        state.industryDemand = 999;
        figures.sharePercent[1] = 55;
        figures.guests[1] = 66;
        ScriptedRandom random({c.draw});
        AllocateMarket(state, figures, random);

        EXPECT_EQ(random.reseedsAt, std::vector<int>{0});
        EXPECT_EQ(random.bounds, std::vector<std::int32_t>{2800});
        EXPECT_EQ(state.industryDemand, c.demand);
        EXPECT_EQ(state.currentFirm, 7);
        EXPECT_EQ(figures.sharePercent[1], 55);
        EXPECT_EQ(figures.guests[1], 66);
    }
}

} // namespace

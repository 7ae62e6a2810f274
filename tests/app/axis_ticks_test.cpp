/*
 * Runs a table of value ranges through ChooseAxisTicks and compares the ticks, the step and the
 * number of decimals it returns with those written in the table. Each row gives a range, two
 * switches and a limit on the intervals, and one loop checks them all. Doubles are compared
 * exactly, so a tick that is off by a rounding error fails.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/charts/axis_ticks.h"

namespace {

struct TickCase {
    const char* what;
    // The two ends may come in either order: 7 and -3 must give the same ticks as -3 and 7.
    double low;
    double high;
    bool includeZero;
    bool wholeNumbers;
    // An upper limit, not a wanted number: -3 to 7 with room for 5 gets steps of 5 and three
    // intervals, since steps of 2 would need six, from -4 to 8.
    int maxIntervals;
    // In doubles 3 * 0.2 comes out slightly above 0.6, so ticks summed or multiplied without care
    // would not match.
    std::vector<double> ticks;
    int decimals;
};

TEST(AxisTicksTest, GivesRoundTicksThatCoverTheRange)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const TickCase cases[] = {
        {"one firm's loss as a bar",
         0,
         -120848,
         true,
         true,
         8,
         {-140000, -120000, -100000, -80000, -60000, -40000, -20000, 0},
         0},
        {"the same loss in less room", 0, -120848, true, true, 5, {-150000, -100000, -50000, 0}, 0},
        {"the loss alone on a line",
         -120848,
         -120848,
         false,
         true,
         8,
         {-140000, -120000, -100000, -80000, -60000, -40000, -20000, 0},
         0},
        {"-3 to 7 with room for ten", -3, 7, false, true, 10, {-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {"-3 to 7 with room for five", -3, 7, false, true, 5, {-5, 0, 5, 10}, 0},
        {"-3 to 7 given the other way round", 7, -3, false, true, 5, {-5, 0, 5, 10}, 0},
        {"room for one interval counts as two", -3, 7, false, true, 1, {-10, 0, 10}, 0},
        {"0 to 0 in whole numbers", 0, 0, true, true, 5, {0, 1}, 0},
        {"0 to 0 in fractions", 0, 0, true, false, 5, {0, 0.2, 0.4, 0.6, 0.8, 1}, 1},
        {"one value of 5", 5, 5, false, true, 5, {0, 1, 2, 3, 4, 5}, 0},
        {"one share of a third", 33.333333333333336, 33.333333333333336, false, false, 6, {0, 10, 20, 30, 40}, 0},
        {"ten firms' profits as bars", -98765, 123456, true, true, 8, {-100000, -50000, 0, 50000, 100000, 150000}, 0},
        {"ten firms' guests over the rounds", 812, 1370, false, true, 6, {800, 900, 1000, 1100, 1200, 1300, 1400}, 0},
        {"ten firms' shares as bars", 4.2, 23.7, true, false, 6, {0, 5, 10, 15, 20, 25}, 0},
        {"guests close together", 1000, 1100, false, true, 5, {1000, 1020, 1040, 1060, 1080, 1100}, 0},
        {"losses only on a line", -500, -100, false, true, 4, {-500, -400, -300, -200, -100}, 0},
        {"a tiny range", 0.001, 0.003, false, false, 5, {0.001, 0.0015, 0.002, 0.0025, 0.003}, 4},
        {"a tiny range in whole numbers", 0.001, 0.003, false, true, 5, {0, 1}, 0},
        {"a huge range", 0, 9e18, true, true, 5, {0, 2e18, 4e18, 6e18, 8e18, 1e19}, 0},
        {"a sum that rounding made a little too big", 0, 0.1 + 0.2, true, false, 3, {0, 0.1, 0.2, 0.3}, 1},
        {"an infinite share counts as none", 0, infinity, true, true, 5, {0, 1}, 0},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.what);
        const AxisTicks ticks = ChooseAxisTicks(c.low, c.high, c.includeZero, c.wholeNumbers, c.maxIntervals);
        EXPECT_EQ(ticks.values, c.ticks);
        EXPECT_EQ(ticks.decimals, c.decimals);
        // The next check reads the first two ticks. A failure here leaves the whole test, so later
        // rows are not run.
        ASSERT_GE(ticks.values.size(), 2u);
        EXPECT_EQ(ticks.step, ticks.values[1] - ticks.values[0]);
    }
}

} // namespace

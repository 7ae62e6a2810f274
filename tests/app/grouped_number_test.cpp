/*
 * Pins the exact texts GroupedInteger and GroupedNumber give, with commas between groups of three
 * digits, by running tables of values through them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "app/charts/grouped_number.h"

namespace {

TEST(GroupedNumberTest, GroupsWholeNumbersByThousands)
{
    // The smallest value has no positive counterpart in 64 bits, so negating it before grouping
    // would overflow.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {-120848, "-120,848"},
        {1234567, "1,234,567"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(GroupedInteger(value), text);
    }
}

TEST(GroupedNumberTest, RoundsToTheDecimalsAndGroupsTheWholePart)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // Rounding comes before grouping: 999999.96 at one decimal carries to 1000000.0 and gains a
    // second comma. 1e19 is past the 64-bit integer range, so the whole part cannot go through
    // such an integer.
    const Case cases[] = {
        {-140000, 0, "-140,000"},
        {1234.5, 2, "1,234.50"},
        {0.0005, 4, "0.0005"},
        {33.333333333333336, 1, "33.3"},
        {66.66666666666667, 1, "66.7"},
        {999999.96, 1, "1,000,000.0"},
        // A small loss rounded away shows no minus sign.
        {-0.004, 2, "0.00"},
        {-0.0, 0, "0"},
        {1e19, 0, "10,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GroupedNumber(c.value, c.decimals), c.text);
    }
}

} // namespace

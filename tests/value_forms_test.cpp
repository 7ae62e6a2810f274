#include "game/value_forms.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct RealCase {
    double value;
    const char* text;
};

TEST(FormatReal, IsAlways23CharactersWithFourExponentDigits)
{
    const RealCase cases[] = {
        {4523, " 4.52300000000000E+0003"},
        {0, " 0.00000000000000E+0000"},
        {-0.0, " 0.00000000000000E+0000"},
        {12, " 1.20000000000000E+0001"},
        {-4523, "-4.52300000000000E+0003"},
        {0.5, " 5.00000000000000E-0001"},
        {1, " 1.00000000000000E+0000"},
        {-2147483648.0, "-2.14748364800000E+0009"},
        // Rounded at the 15th digit, a carry moving the exponent.
        {9.999999999999999, " 1.00000000000000E+0001"},
        {1.23456789012345678, " 1.23456789012346E+0000"},
        {1e300, " 1.00000000000000E+0300"},
        {-1e-300, "-1.00000000000000E-0300"},
        {std::numeric_limits<double>::denorm_min(), " 4.94065645841247E-0324"},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatReal(c.value), c.text);
    }
}

TEST(FormatReal, NonFiniteValuesStillGive23Characters)
{
    for (double value : {std::nan(""), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatReal(value).size(), 23u);
    }
}

struct FixedCase {
    double value;
    int width;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsHalfUpAfterTakingEighteenDigits)
{
    const FixedCase cases[] = {
        {0.125, 2, 2, "0.13"},
        {9.999, 2, 2, "10.00"},
        {29, 2, 2, "29.00"},
        {0.1, 2, 2, "0.10"},
        {0.29, 2, 2, "0.29"},
        {0.25, 2, 2, "0.25"},
        {0, 2, 2, "0.00"},
        {-0.25, 2, 2, "-0.25"},
        {-0.125, 2, 2, "-0.13"},
        {5, 8, 2, "    5.00"},
        {-29, 2, 2, "-29.00"},
        {999999999999999, 2, 2, "999999999999999.00"},
        {1e15, 2, 2, "1000000000000000.00"},
        {123456.789, 2, 2, "123456.79"},
        {0.005, 2, 2, "0.01"},
        {0.0049, 2, 2, "0.00"},
        {0.994, 2, 2, "0.99"},
        // The stored 0.995 is 0.99499999999999999556, and 0.994999999999999996
        // to 18 digits: the rule gives 0.99, not what the decimal suggests.
        {0.995, 2, 2, "0.99"},
        {99.5, 0, 0, "100"},
        {2.5, 1, 0, "3"},
        {0.4, 1, 0, "0"},
        {1.5, 5, 3, "1.500"},
        {1e-30, 2, 2, "0.00"},
        // A value that rounds to zero is written without a sign.
        {-0.001, 2, 2, "0.00"},
        {-0.0, 2, 2, "0.00"},
        // Digits beyond the eighteenth are zeros, never noise.
        {1e20, 2, 2, "100000000000000000000.00"},
    };
    for (const FixedCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text);
    }
}

TEST(FormatFixed, NonFiniteValuesGiveText)
{
    EXPECT_EQ(FormatFixed(std::nan(""), 5, 2), "  NaN");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2, 2), "-Inf");
}

TEST(FormatInt, HasNoBlanksNoPlusNoLeadingZeros)
{
    EXPECT_EQ(FormatInt32(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatInt32(2147483647), "2147483647");
    EXPECT_EQ(FormatInt32(0), "0");
    EXPECT_EQ(FormatInt32(-7), "-7");
    EXPECT_EQ(FormatInt64(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(FormatInt64(300000), "300000");
}

} // namespace

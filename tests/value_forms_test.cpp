#include "game/files/value_forms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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
    for (double value :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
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

// The fixed form worked out the long way: the value's 18 significant digits
// as printf gives them, then a half rounded up at the last decimal, done on
// the decimal digits. FormatFixed gets there by another route; this checks
// that the route and the rule agree.
std::string FixedTheLongWay(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17e", std::fabs(value));
    std::string digits = std::string(1, text[0]) + std::string(text + 2, 17);
    const int exponent = std::atoi(text + 20);
    // Digits before the point: exponent + 1; pad so that the point and every
    // decimal (plus the one that decides the rounding) exist.
    int pointAt = exponent + 1;
    if (pointAt < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - pointAt), '0');
        pointAt = 1;
    }
    const std::size_t needed = static_cast<std::size_t>(pointAt + decimals + 1);
    if (digits.size() < needed)
        digits.append(needed - digits.size(), '0');
    std::string kept = digits.substr(0, static_cast<std::size_t>(pointAt + decimals));
    if (digits[static_cast<std::size_t>(pointAt + decimals)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
            kept[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            kept.insert(0, "1");
            ++pointAt;
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    std::string whole = kept.substr(0, static_cast<std::size_t>(pointAt));
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    std::string result = whole;
    if (decimals > 0)
        result += "." + kept.substr(static_cast<std::size_t>(pointAt));
    if (value < 0 && result.find_first_not_of("0.") != std::string::npos)
        result.insert(0, "-");
    return result;
}

TEST(FormatFixed, AgreesWithTheRuleWorkedOutTheLongWay)
{
    std::vector<double> values;
    // Every hundredth and thousandth up to 100, as the game's fractions are.
    for (int n = 0; n <= 30000; ++n) {
        values.push_back(n / 100.0);
        values.push_back(n / 1000.0);
        values.push_back(-n / 1000.0);
    }
    // Halves of the last decimal on both sides, and values near the limits.
    for (double v : {0.005, 0.015, 0.025, 1.005, 2.675, 0.125, 0.375, 999999.995, 999999.994999, 1e6 - 0.005})
        values.push_back(v);
    std::uint64_t x = 88172645463325252ULL;
    for (int n = 0; n < 50000; ++n) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        values.push_back(static_cast<double>(x % 2000000001) / 1000.0 - 1000000.0);
    }
    for (double value : values) {
        for (int decimals = 0; decimals <= 3; ++decimals) {
            const std::string expected = FixedTheLongWay(value, decimals);
            if (FormatFixed(value, 0, decimals) != expected) {
                ADD_FAILURE() << "value " << value << " with " << decimals
                              << " decimals: " << FormatFixed(value, 0, decimals) << " instead of " << expected;
                return;
            }
        }
    }
}

TEST(FormatInt, HasNoBlanksNoPlusNoLeadingZeros)
{
    EXPECT_EQ(FormatInt64(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatInt64(2147483647), "2147483647");
    EXPECT_EQ(FormatInt64(0), "0");
    EXPECT_EQ(FormatInt64(-7), "-7");
    EXPECT_EQ(FormatInt64(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(FormatInt64(300000), "300000");
}

// The readers give back what the writers wrote, and nothing for a text that
// only looks like a number: a result file is read back from a disk.
TEST(ValueFormReaders, ReadWhatTheWritersWriteAndNothingElse)
{
    for (std::int64_t value : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{300000},
                               std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ParseInt64(FormatInt64(value)), value);
    }
    for (double value : {0.0, 4523.0, -4523.0, 0.5, 18230.0, 1e300, -1e-300}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(ParseReal(FormatReal(value)), value);
    }
    const struct {
        double value;
        int width;
        int decimals;
    } fixed[] = {{0.15, 2, 2}, {22, 2, 2}, {-0.25, 2, 2}, {5, 8, 2}, {1500, 0, 0}, {-3, 0, 0}};
    for (const auto& c : fixed) {
        const std::string text = FormatFixed(c.value, c.width, c.decimals);
        SCOPED_TRACE(text);
        const std::optional<FixedValue> read = ParseFixed(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->value, c.value);
        EXPECT_EQ(read->decimals, c.decimals);
    }

    for (const char* text : {"", "-", "+7", " 7", "7 ", "1.5", "9223372036854775808", "0x10", "1e3"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseInt64(text), std::nullopt);
    }
    for (const char* text :
         {"", "4.52300000000000E+0003", "  4.52300000000000E+0003", " 4.52300000000000E+003", " 4.52300000000000e+0003",
          "+4.52300000000000E+0003", " 4,52300000000000E+0003", " 4.523E+0003          ", "                    NaN",
          "                   +Inf", " 9.99999999999999E+9999"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseReal(text), std::nullopt);
    }
    for (const char* text : {"", "   ", "-", ".5", "5.", "1,5", "2.5 ", "+2", "--2", "1e5", "0x1", "inf", "nan",
                             "4.52300000000000E+0003"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseFixed(text).has_value(), false);
    }
}

} // namespace

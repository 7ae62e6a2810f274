// The round's real arithmetic: the rates of the indirect cost, and the whole
// numbers that the extended format makes of revenues, coverage, cost of food,
// taxes, shares and guests, above all where an exact result is whole.
#include "round/extended_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// The percentages whose whole revenues, and whose whole coverage, come out one
// below the exact value; every other percentage from 10 to 29 meets it.
const std::set<int> RevenueOneLess = {10, 11, 12, 14, 23, 26, 27, 29};
const std::set<int> CoverageOneLess = {10, 11, 12, 14, 21, 24, 29};

FirmRates RatesFor(int percent)
{
    double field = percent;
    return ConvertIndirectCost(field);
}

TEST(ConvertIndirectCost, StoresTheFractionAndDerivesTheRatesFromIt)
{
    for (int percent = 10; percent <= 29; ++percent) {
        SCOPED_TRACE("percent " + std::to_string(percent));
        double field = percent;
        const FirmRates rates = ConvertIndirectCost(field);
        EXPECT_EQ(field, percent / 100.0); // the 64-bit real nearest to p/100
        EXPECT_EQ(rates.indirectRate, field);
        EXPECT_EQ(rates.onePlusRate, static_cast<double>(1.0L + field));
        EXPECT_EQ(rates.revenueFactor, static_cast<double>(1.0L / rates.onePlusRate));
    }
}

TEST(ConvertIndirectCost, WorkedRatesOfTwentyPercent)
{
    const FirmRates rates = RatesFor(20);
    EXPECT_EQ(rates.indirectRate, 0.2);
    EXPECT_EQ(rates.onePlusRate, 1.2);
    EXPECT_EQ(rates.revenueFactor, 1 / 1.2);
}

// Every whole exact revenue for percentages 10 to 29, guests 0 to 25000 and
// prices 1 to 124 (about 14 million cases), and every whole exact coverage.
// Only the prices that make the exact value whole are visited: price must be
// a multiple of (100 + p) / gcd(guests × part, 100 + p).
TEST(Precision, WholeExactValuesAreMetOrOneLessByPercentage)
{
    struct Part {
        std::int64_t perHundred;
        Extended value;
    };
    const Part parts[] = {{35, IndividualsPart}, {45, GroupsPart}, {20, ALaCartePart}};

    for (int p = 10; p <= 29; ++p) {
        SCOPED_TRACE("percent " + std::to_string(p));
        const FirmRates rates = RatesFor(p);
        const std::int64_t divisor = 100 + p;
        const std::int64_t revenueShortfall = RevenueOneLess.count(p) ? 1 : 0;
        const std::int64_t coverageShortfall = CoverageOneLess.count(p) ? 1 : 0;
        std::int64_t revenueCases = 0;
        std::int64_t coverageCases = 0;
        for (std::int32_t guests = 1; guests <= 25000; ++guests) {
            for (const Part& part : parts) {
                const std::int64_t numerator = guests * part.perHundred;
                const std::int64_t step = divisor / std::gcd(numerator, divisor);
                for (std::int64_t price = step; price <= 124; price += step) {
                    const std::int64_t exact = numerator * price / divisor;
                    const std::int32_t computed = Revenue(guests, rates.revenueFactor, part.value, price);
                    if (computed != exact - revenueShortfall)
                        FAIL() << "revenue of " << guests << " guests, part " << part.perHundred << ", price " << price
                               << ": " << computed << " for exact " << exact;
                    ++revenueCases;
                }
            }
            if (guests * p % divisor != 0)
                continue;
            const std::int64_t exact = guests * p / divisor;
            const std::int32_t computed = Coverage(rates.indirectRate, rates.onePlusRate, guests);
            if (computed != exact - coverageShortfall)
                FAIL() << "coverage of " << guests << " guests: " << computed << " for exact " << exact;
            ++coverageCases;
        }
        EXPECT_GT(revenueCases, 0);
        EXPECT_GT(coverageCases, 0);
    }
}

TEST(Precision, NamedRevenues)
{
    struct Case {
        const char* name;
        std::int32_t guests;
        int percent;
        Extended part;
        double price;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"worked firm, individuals", 5000, 20, IndividualsPart, 100, 145833},
        {"worked firm, groups", 5000, 20, GroupsPart, 80, 150000},
        {"worked firm, a la carte", 5000, 20, ALaCartePart, 30, 25000},
        {"110 at 10, individuals (exact 3500)", 110, 10, IndividualsPart, 100, 3499},
        {"110 at 10, groups (exact 4500)", 110, 10, GroupsPart, 100, 4499},
        {"110 at 10, a la carte (exact 200)", 110, 10, ALaCartePart, 10, 199},
        {"22 at 10 (exact 175)", 22, 10, IndividualsPart, 25, 174},
        {"113 at 13 (exact 875)", 113, 13, IndividualsPart, 25, 875},
        {"no guests", 0, 10, IndividualsPart, 124, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Revenue(c.guests, RatesFor(c.percent).revenueFactor, c.part, c.price), c.expected);
    }
}

TEST(Precision, NamedCoverages)
{
    struct Case {
        std::int32_t guests;
        int percent;
        std::int32_t expected;
    };
    const Case cases[] = {
        {5000, 20, 833}, {110, 10, 9}, {11, 10, 0}, {560, 12, 59}, {125, 25, 25}, {0, 29, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.guests) + " guests at " + std::to_string(c.percent));
        const FirmRates rates = RatesFor(c.percent);
        EXPECT_EQ(Coverage(rates.indirectRate, rates.onePlusRate, c.guests), c.expected);
    }
}

// The cost of food is the revenue divided by 10, cut toward zero, for every
// revenue; checked around every multiple of 10 up to beyond the largest
// revenue a round can give, and at the ends of the 32-bit range.
TEST(CostOfFood, IsTheRevenueDividedByTen)
{
    for (std::int32_t revenue = -100000; revenue <= 4000000; ++revenue)
        if (CostOfFood(revenue) != revenue / 10)
            FAIL() << "revenue " << revenue << " gives " << CostOfFood(revenue);
    for (std::int32_t revenue : {INT32_MIN, INT32_MIN + 9, INT32_MAX - 9, INT32_MAX})
        EXPECT_EQ(CostOfFood(revenue), revenue / 10) << revenue;
}

TEST(CostOfFood, NamedCases)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {{9, 0}, {10, 1}, {229, 22}, {230, 23}, {0, 0}};
    for (const auto& [revenue, expected] : cases)
        EXPECT_EQ(CostOfFood(revenue), expected) << "revenue " << revenue;
}

// Taxes are 3 × profit / 10 rounded down for a profit and 0 otherwise.
TEST(Taxes, AreThreeTenthsOfAProfitRoundedDown)
{
    for (std::int32_t profit = -1000; profit <= 4000000; ++profit) {
        const std::int32_t expected = profit > 0 ? static_cast<std::int32_t>(std::int64_t{3} * profit / 10) : 0;
        if (Taxes(profit) != expected)
            FAIL() << "profit " << profit << " gives " << Taxes(profit);
    }
    EXPECT_EQ(Taxes(INT32_MAX), static_cast<std::int32_t>(std::int64_t{3} * INT32_MAX / 10));
    EXPECT_EQ(Taxes(INT32_MIN), 0);
}

TEST(Taxes, NamedCases)
{
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {-170433, 0}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {10, 3}, {12345, 3703}, {88733, 26619},
    };
    for (const auto& [profit, expected] : cases)
        EXPECT_EQ(Taxes(profit), expected) << "profit/loss " << profit;
}

TEST(TruncatedProduct, CutsTowardZero)
{
    EXPECT_EQ(TruncatedProduct(Extended(1500), 10), 15000);
    EXPECT_EQ(TruncatedProduct(Extended(10), 29), 290);
    EXPECT_EQ(TruncatedProduct(Extended(500), 2), 1000);
    EXPECT_EQ(TruncatedProduct(Extended(10), 2.99), 29);
    EXPECT_EQ(TruncatedProduct(Extended(10), -2.99), -29);
}

TEST(TruncateToInt32, RefusesValuesOutsideTheRange)
{
    EXPECT_EQ(TruncateToInt32(Extended(2147483647.9)), INT32_MAX);
    EXPECT_EQ(TruncateToInt32(Extended(-2147483648.9)), INT32_MIN);
    EXPECT_THROW(TruncateToInt32(Extended(2147483648.0)), std::logic_error);
    EXPECT_THROW(TruncateToInt32(Extended(-2147483649.0)), std::logic_error);
}

TEST(Allocation, SharePercentIsTheIntegerQuotient)
{
    EXPECT_EQ(SharePercent(1, 3), 33);
    EXPECT_EQ(SharePercent(2, 3), 66);
    EXPECT_EQ(SharePercent(300, 300), 100);
    // Every weight against every total a round of up to ten firms can give
    // with one weight of 1 to 300 and the others summing to at most 2700.
    for (int weight = 1; weight <= 300; ++weight)
        for (int total = weight; total <= weight + 2700; ++total)
            if (SharePercent(weight, total) != 100 * weight / total)
                FAIL() << weight << " of " << total;
}

TEST(Allocation, GuestsAreTheIntegerQuotient)
{
    EXPECT_EQ(Guests(7, 1234), 86);
    EXPECT_EQ(Guests(33, 5000), 1650);
    EXPECT_EQ(Guests(100, 0), 0);
    for (int share = 0; share <= 100; ++share)
        for (int demand = 0; demand <= 27990; ++demand)
            if (Guests(share, demand) != share * demand / 100)
                FAIL() << share << " percent of " << demand;
}

TEST(Allocation, StoredSumAddsWholeNumbersExactly)
{
    EXPECT_EQ(StoredSum(0, 1500), 1500);
    EXPECT_EQ(StoredSum(22491, 2499), 24990);
}

} // namespace

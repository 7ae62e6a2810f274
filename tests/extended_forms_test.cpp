// The two forms of the extended reals side by side: the software form on MPFR
// must give the x87 unit's bits for every operation the round performs, over
// the whole domain of the precision table and over random operations in the
// game's ranges, exact ties and the format's edges included. Runs where the
// x87 unit exists.
#include "round/extended_formulas.h"
#include "round/mpfr_extended.h"
#include "round/x87_extended.h"
#include "tests/support/extended_hex.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(HOTELSIM_HAS_X87)

namespace {

// The whole domain is swept in an optimized build; an unoptimized one (the
// sanitizer build) takes every 97th guest count, which still crosses every
// percentage, part and price.
#if defined(NDEBUG)
constexpr std::int32_t GuestStride = 1;
#else
constexpr std::int32_t GuestStride = 97;
#endif

// Both forms of one value, built the same way.
struct Pair {
    X87Extended x87;
    MpfrExtended mpfr;

    explicit Pair(ExtendedBits bits) : x87(bits), mpfr(bits) {}
    explicit Pair(double value) : x87(value), mpfr(value) {}
    explicit Pair(std::int32_t value) : x87(value), mpfr(value) {}
    Pair(X87Extended a, MpfrExtended b) : x87(a), mpfr(b) {}

    bool same() const { return x87.bits() == mpfr.bits(); }
    std::string text() const { return "x87 " + Hex(x87.bits()) + ", MPFR " + Hex(mpfr.bits()); }
};

Pair operator*(const Pair& a, const Pair& b)
{
    return {a.x87 * b.x87, a.mpfr * b.mpfr};
}
Pair operator/(const Pair& a, const Pair& b)
{
    return {a.x87 / b.x87, a.mpfr / b.mpfr};
}
Pair operator+(const Pair& a, const Pair& b)
{
    return {a.x87 + b.x87, a.mpfr + b.mpfr};
}

// The stored 64-bit real, compared bit for bit (a NaN's too).
bool SameDouble(const Pair& p)
{
    return std::bit_cast<std::uint64_t>(static_cast<double>(p.x87)) ==
           std::bit_cast<std::uint64_t>(static_cast<double>(p.mpfr));
}

// Every product of every revenue the precision table covers (percentages 10
// to 29, guests 0 to 25000, the three parts, prices 1 to 124: 186 million
// last products), every coverage, and the rates they come from.
TEST(ExtendedForms, AgreeOverThePrecisionTableDomain)
{
    const ExtendedBits parts[] = {NearestTo0_35, NearestTo0_45, NearestTo0_2};
    std::vector<Pair> prices;
    for (std::int32_t price = 1; price <= 124; ++price)
        prices.emplace_back(price);

    std::int64_t compared = 0;
    for (int percent = 10; percent <= 29; ++percent) {
        SCOPED_TRACE("percent " + std::to_string(percent));
        double x87Field = percent;
        double mpfrField = percent;
        const FirmRates x87Rates = ExtendedFormulas::ConvertIndirectCost<X87Extended>(x87Field);
        const FirmRates mpfrRates = ExtendedFormulas::ConvertIndirectCost<MpfrExtended>(mpfrField);
        ASSERT_EQ(Hex(x87Field), Hex(mpfrField));
        ASSERT_EQ(Hex(x87Rates.indirectRate), Hex(mpfrRates.indirectRate));
        ASSERT_EQ(Hex(x87Rates.onePlusRate), Hex(mpfrRates.onePlusRate));
        ASSERT_EQ(Hex(x87Rates.revenueFactor), Hex(mpfrRates.revenueFactor));

        const Pair factor(x87Rates.revenueFactor);
        const Pair rate = Pair(x87Rates.indirectRate) / Pair(x87Rates.onePlusRate);
        ASSERT_TRUE(rate.same()) << rate.text();
        for (std::int32_t guests = 0; guests <= 25000; guests += GuestStride) {
            const Pair coverage = rate * Pair(guests);
            if (!coverage.same())
                FAIL() << "coverage of " << guests << " guests: " << coverage.text();
            const Pair perGuest = Pair(guests) * factor;
            if (!perGuest.same())
                FAIL() << guests << " guests times the factor: " << perGuest.text();
            for (const ExtendedBits& part : parts) {
                const Pair share = perGuest * Pair(part);
                if (!share.same())
                    FAIL() << guests << " guests, part " << Hex(part) << ": " << share.text();
                for (const Pair& price : prices) {
                    const Pair revenue = share * price;
                    if (!revenue.same())
                        FAIL() << guests << " guests, part " << Hex(part) << ", price "
                               << static_cast<double>(price.x87) << ": " << revenue.text();
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 20 * ((25000 / GuestStride) + 1) * 3 * 124);
}

// The whole formulas on random inputs in the game's ranges: guests below
// 25000, percentages 10 to 29, prices below 125, share weights 1 to 300,
// demands below 28000, the cost fields' whole numbers, and any 32-bit profit.
TEST(ExtendedForms, AgreeOnRandomFiguresInTheGamesRanges)
{
    using namespace ExtendedFormulas;
    std::mt19937_64 random(20261216);
    auto draw = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution<std::int64_t>(low, high)(random);
    };
    const ExtendedBits parts[] = {NearestTo0_35, NearestTo0_45, NearestTo0_2};
    for (int i = 0; i < 300000; ++i) {
        double x87Field = static_cast<double>(draw(10, 29));
        double mpfrField = x87Field;
        const FirmRates rates = ConvertIndirectCost<X87Extended>(x87Field);
        ConvertIndirectCost<MpfrExtended>(mpfrField);
        const auto guests = static_cast<std::int32_t>(draw(0, 25000));
        const double price = static_cast<double>(draw(1, 124));
        const ExtendedBits part = parts[draw(0, 2)];
        const auto profit = static_cast<std::int32_t>(draw(INT32_MIN, INT32_MAX));
        const double weight = static_cast<double>(draw(1, 300));
        const double total = weight + static_cast<double>(draw(0, 2700));
        const double share = static_cast<double>(draw(0, 100));
        const double demand = static_cast<double>(draw(0, 27999));
        const double whole = static_cast<double>(draw(-30, 30));
        const auto cost = static_cast<std::int32_t>(draw(1, 1500));

        const std::string trace = "draw " + std::to_string(i);
        ASSERT_EQ(x87Field, mpfrField) << trace;
        ASSERT_EQ(Revenue(guests, rates.revenueFactor, X87Extended(part), price),
                  Revenue(guests, rates.revenueFactor, MpfrExtended(part), price))
            << trace;
        ASSERT_EQ(Coverage<X87Extended>(rates.indirectRate, rates.onePlusRate, guests),
                  Coverage<MpfrExtended>(rates.indirectRate, rates.onePlusRate, guests))
            << trace;
        ASSERT_EQ(CostOfFood<X87Extended>(profit), CostOfFood<MpfrExtended>(profit)) << trace;
        ASSERT_EQ(Taxes<X87Extended>(profit), Taxes<MpfrExtended>(profit)) << trace;
        ASSERT_EQ(TruncatedProduct(X87Extended(cost), whole), TruncatedProduct(MpfrExtended(cost), whole)) << trace;
        ASSERT_EQ(Hex(StoredSum<X87Extended>(total, demand)), Hex(StoredSum<MpfrExtended>(total, demand))) << trace;
        ASSERT_EQ(Hex(SharePercent<X87Extended>(weight, total)), Hex(SharePercent<MpfrExtended>(weight, total)))
            << trace;
        ASSERT_EQ(Guests<X87Extended>(share, demand), Guests<MpfrExtended>(share, demand)) << trace;
    }
}

// Random operands whose exact result lies halfway between two extended values
// (or, for the store, two 64-bit reals), so that only ties-to-even decides,
// and random operands over the whole significand.
TEST(ExtendedForms, AgreeOnExactTiesAndRandomOperands)
{
    std::mt19937_64 random(1987);
    auto exponent = [&](int low, int high) {
        return static_cast<std::uint16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const std::uint16_t sign = (random() & 1) != 0 ? 0x8000 : 0;
        const std::uint16_t biased = exponent(16383 - 40, 16383 + 40);
        const Pair value(ExtendedBits{static_cast<std::uint16_t>(sign | biased), significand});

        // value + half its last place: a tie in either direction of the sign.
        const Pair halfUlp(ExtendedBits{static_cast<std::uint16_t>(biased - 64), std::uint64_t{1} << 63});
        // An odd significand below 1.25 × 2^63 times 1.5: a product with one bit
        // too many, and that bit set.
        const Pair oddSmall(ExtendedBits{biased, (significand >> 3 | (std::uint64_t{1} << 63)) | 1});
        // A significand whose low 11 bits are 100 0000 0000: a tie for the store.
        const Pair storeTie(
            ExtendedBits{static_cast<std::uint16_t>(sign | biased), (significand & ~std::uint64_t{0x7FF}) | 0x400});
        const Pair other(ExtendedBits{exponent(16383 - 40, 16383 + 40), random() | (std::uint64_t{1} << 63)});

        const Pair results[] = {
            value + halfUlp,
            value + Pair(ExtendedBits{static_cast<std::uint16_t>(0x8000 | (biased - 64)), std::uint64_t{1} << 63}),
            oddSmall * Pair(1.5),
            value * other,
            value / other,
            value + other,
            storeTie,
        };
        for (const Pair& result : results) {
            if (!result.same())
                FAIL() << "operands " << Hex(value.x87.bits()) << " and " << Hex(other.x87.bits()) << ": "
                       << result.text();
            if (!SameDouble(result))
                FAIL() << "stored " << result.text() << ": " << Hex(static_cast<double>(result.x87)) << " against "
                       << Hex(static_cast<double>(result.mpfr));
        }
        const Pair truncated(Trunc(value.x87), Trunc(value.mpfr));
        if (!truncated.same())
            FAIL() << "trunc of " << Hex(value.x87.bits()) << ": " << truncated.text();
    }
}

// The edges of the format: zeros of either sign, denormals and the rounding
// into them, overflow, infinities, NaNs and the invalid operations, and the
// stores that give 64-bit subnormals, infinities and NaNs.
TEST(ExtendedForms, AgreeAtTheEdgesOfTheFormat)
{
    const ExtendedBits values[] = {
        {0x0000, 0},                  // +0
        {0x8000, 0},                  // -0
        {0x0000, 1},                  // the smallest denormal
        {0x0000, 3},                  // a denormal that halves to a tie
        {0x0000, 0x7FFFFFFFFFFFFFFF}, // the largest denormal
        {0x0001, 0x8000000000000000}, // the smallest normal
        {0x7FFE, 0xFFFFFFFFFFFFFFFF}, // the largest finite value
        {0xFFFE, 0xFFFFFFFFFFFFFFFF}, // its negative
        {0x7FFF, 0x8000000000000000}, // +infinity
        {0xFFFF, 0x8000000000000000}, // -infinity
        {0x7FFF, 0xC000000000000001}, // a quiet NaN
        {0xFFFF, 0xE000000000000000}, // another, negative
        {0x3FFF, 0x8000000000000000}, // 1
        {0x3FFE, 0x8000000000000000}, // 0.5
        {0xBFFF, 0xC000000000000000}, // -1.5
        {0x3BCD, 0xC000000000000000}, // stores as a 64-bit subnormal tie
        {0x3BCE, 0xA000000000000000}, // another, rounding down
        {0x3BCD, 0x8000000000000000}, // stores as half the smallest 64-bit subnormal
        {0x43FE, 0xFFFFFFFFFFFFFC00}, // stores as a tie with infinity
        {0x4040, 0x8000000000000001}, // a whole number above the 32-bit range
        {0x401D, 0xFFFFFFFFF0000000}, // 2^31 - 1 and a fraction
        {0x3FFD, 0xB333333333333333}, // 0.35
    };
    for (const ExtendedBits& a : values) {
        const Pair x(a);
        SCOPED_TRACE(Hex(a));
        EXPECT_TRUE(SameDouble(x)) << Hex(static_cast<double>(x.x87)) << " against "
                                   << Hex(static_cast<double>(x.mpfr));
        const Pair truncated(Trunc(x.x87), Trunc(x.mpfr));
        EXPECT_TRUE(truncated.same()) << "trunc: " << truncated.text();
        for (const ExtendedBits& b : values) {
            const Pair y(b);
            SCOPED_TRACE(Hex(b));
            EXPECT_TRUE((x * y).same()) << "product: " << (x * y).text();
            EXPECT_TRUE((x / y).same()) << "quotient: " << (x / y).text();
            EXPECT_TRUE((x + y).same()) << "sum: " << (x + y).text();
            EXPECT_EQ(x.x87 < y.x87, x.mpfr < y.mpfr);
            EXPECT_EQ(x.x87 == y.x87, x.mpfr == y.mpfr);
            EXPECT_EQ(x.x87 >= y.x87, x.mpfr >= y.mpfr);
        }
    }
}

// 64-bit reals of every kind enter both forms as the same bits.
TEST(ExtendedForms, TakeEveryKindOfDoubleAlike)
{
    const double values[] = {
        0.0,
        -0.0,
        1.0,
        -2.5,
        0.1,
        1e308,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min() * 12345,
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::bit_cast<double>(std::uint64_t{0xFFF0000000000123}),
    };
    for (const double value : values) {
        const Pair x(value);
        EXPECT_TRUE(x.same()) << Hex(value) << ": " << x.text();
        EXPECT_TRUE(SameDouble(x)) << Hex(value);
    }
}

// The decimal constants are the extended values nearest to the decimals,
// which is what the processor makes of the long double literals.
TEST(ExtendedForms, DecimalConstantsAreTheNearestExtendedValues)
{
    const std::pair<ExtendedBits, long double> constants[] = {
        {NearestTo0_35, 0.35L}, {NearestTo0_45, 0.45L}, {NearestTo0_2, 0.2L},
        {NearestTo0_1, 0.1L},   {NearestTo0_3, 0.3L},
    };
    for (const auto& [bits, literal] : constants) {
        struct {
            std::uint64_t significand;
            std::uint16_t signExponent;
        } image{};
        std::memcpy(&image, &literal, 10);
        EXPECT_EQ(Hex(bits), Hex(ExtendedBits{image.signExponent, image.significand}));
    }
}

} // namespace

#else

TEST(ExtendedForms, NeedTheX87Unit)
{
    GTEST_SKIP() << "this processor has no x87 unit";
}

#endif

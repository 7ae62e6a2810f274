// The software form on its own, on every processor: the decimal constants,
// the x87 format's edges as exact bits (what the x87 unit gives; on x86-64
// extended_forms_test checks them against it), and MPFR's exponent range,
// which is the caller's before and after.
#include "round/mpfr_extended.h"
#include "tests/support/extended_hex.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace {

MpfrExtended Of(std::uint16_t signExponent, std::uint64_t significand)
{
    return MpfrExtended(ExtendedBits{signExponent, significand});
}

// MPFR's own reading of each decimal at 64 bits, to nearest, equals the constant.
TEST(MpfrExtended, DecimalConstantsAreTheNearestExtendedValues)
{
    const std::pair<const char*, ExtendedBits> constants[] = {
        {"0.35", NearestTo0_35}, {"0.45", NearestTo0_45}, {"0.2", NearestTo0_2},
        {"0.1", NearestTo0_1},   {"0.3", NearestTo0_3},
    };
    for (const auto& [decimal, bits] : constants) {
        mpfr_t value;
        mpfr_init2(value, 64);
        mpfr_set_str(value, decimal, 10, MPFR_RNDN);
        // Scaled to a whole 64-bit significand, which is exact.
        const mpfr_exp_t exponent = mpfr_get_exp(value);
        // MPFR keeps a value as a fraction from 0.5 up to 1 times 2^exponent. 0.35 is 0.7 times
        // 2^-1, so it is scaled by 2^65 and lands between 2^63 and 2^64.
        mpfr_mul_2si(value, value, 64 - exponent, MPFR_RNDN);
        mpfr_t high;
        mpfr_init2(high, 64);
        // The significand is taken out in two halves of 32 bits, because mpfr_get_ui returns an
        // unsigned long, which has only 32 bits on some platforms. high must be cut to a whole
        // number here, since it is scaled back and subtracted below to leave the lower half.
        mpfr_div_2ui(high, value, 32, MPFR_RNDN);
        mpfr_trunc(high, high);
        const std::uint64_t upper = mpfr_get_ui(high, MPFR_RNDZ);
        mpfr_mul_2ui(high, high, 32, MPFR_RNDN);
        mpfr_sub(value, value, high, MPFR_RNDN);
        const std::uint64_t significand = (upper << 32) | mpfr_get_ui(value, MPFR_RNDN);
        // The offset is 16382 and not the format's bias of 16383, because MPFR's fraction starts
        // at 0.5 where the extended significand starts at 1. For 0.35 the exponent -1 gives 16381,
        // or 0x3FFD.
        EXPECT_EQ(Hex(bits), Hex(ExtendedBits{static_cast<std::uint16_t>(exponent + 16382), significand})) << decimal;
        mpfr_clear(high);
        mpfr_clear(value);
    }
}

TEST(MpfrExtended, OperationsAtTheEdgesGiveTheX87Bits)
{
    struct Case {
        const char* name;
        MpfrExtended result;
        ExtendedBits expected;
    };
    const MpfrExtended half = Of(0x3FFE, 0x8000000000000000);
    const MpfrExtended largest = Of(0x7FFE, 0xFFFFFFFFFFFFFFFF);
    const MpfrExtended zero(std::int32_t{0});
    const MpfrExtended one(std::int32_t{1});
    // At 2^63 the last place of a 64-bit significand is worth 1, so adding 0.5 or 1.5 is an exact
    // tie. Denormals have exponent field 0 but the scale of field 1, which is why halving the
    // smallest normal only shifts its significand to 0x4000000000000000. Exponent 0x7FFF holds
    // infinity, with significand 0x8000000000000000, and the NaNs; an invalid operation gives the
    // negative quiet NaN.
    const Case cases[] = {
        {"2^63 + 0.5 ties to even, down", Of(0x403E, 0x8000000000000000) + half, {0x403E, 0x8000000000000000}},
        {"2^63 + 1.5 ties to even, up",
         Of(0x403E, 0x8000000000000000) + MpfrExtended(1.5),
         {0x403E, 0x8000000000000002}},
        {"the smallest denormal halved ties to zero", Of(0, 1) * half, {0, 0}},
        {"three smallest denormals halved tie to two", Of(0, 3) * half, {0, 2}},
        {"the smallest normal halved is a denormal", Of(1, 0x8000000000000000) * half, {0, 0x4000000000000000}},
        {"a denormal doubled becomes normal", Of(0, 0x4000000000000000) * MpfrExtended(2.0), {1, 0x8000000000000000}},
        {"the largest value doubled overflows", largest * MpfrExtended(2.0), {0x7FFF, 0x8000000000000000}},
        {"the largest value halved", largest * half, {0x7FFD, 0xFFFFFFFFFFFFFFFF}},
        {"one by zero", one / zero, {0x7FFF, 0x8000000000000000}},
        {"minus one by zero", MpfrExtended(std::int32_t{-1}) / zero, {0xFFFF, 0x8000000000000000}},
        {"zero by zero", zero / zero, {0xFFFF, 0xC000000000000000}},
        {"infinity less infinity",
         Of(0x7FFF, 0x8000000000000000) + Of(0xFFFF, 0x8000000000000000),
         {0xFFFF, 0xC000000000000000}},
        {"a NaN goes through", Of(0x7FFF, 0xC000000000000123) * one, {0x7FFF, 0xC000000000000123}},
        {"a signalling NaN becomes quiet", one + Of(0x7FFF, 0x8000000000000001), {0x7FFF, 0xC000000000000001}},
        {"minus three times zero is minus zero", MpfrExtended(std::int32_t{-3}) * zero, {0x8000, 0}},
        {"trunc of -0.5 is minus zero", Trunc(MpfrExtended(-0.5)), {0x8000, 0}},
        {"trunc of -2.75", Trunc(MpfrExtended(-2.75)), {0xC000, 0x8000000000000000}},
        {"trunc of a denormal", Trunc(Of(0, 5)), {0, 0}},
        {"trunc of 2^63 - 0.5", Trunc(Of(0x403D, 0xFFFFFFFFFFFFFFFF)), {0x403D, 0xFFFFFFFFFFFFFFFE}},
        {"trunc of 0.999...", Trunc(Of(0x3FFE, 0xFFFFFFFFFFFFFFFF)), {0, 0}},
        {"trunc of minus infinity", Trunc(Of(0xFFFF, 0x8000000000000000)), {0xFFFF, 0x8000000000000000}},
        {"INT32_MIN enters exactly", MpfrExtended(std::int32_t{INT32_MIN}), {0xC01E, 0x8000000000000000}},
        {"the smallest 64-bit subnormal enters as a normal",
         MpfrExtended(std::numeric_limits<double>::denorm_min()),
         {0x3BCD, 0x8000000000000000}},
        {"a 64-bit NaN enters quiet",
         MpfrExtended(std::bit_cast<double>(std::uint64_t{0xFFF0000000000001})),
         {0xFFFF, 0xC000000000000800}},
    };
    // Bits are compared and not values, because a NaN never equals itself and minus zero equals
    // zero.
    for (const Case& c : cases)
        EXPECT_EQ(Hex(c.result.bits()), Hex(c.expected)) << c.name;
}

TEST(MpfrExtended, StoresRoundToTheNearestDoubleTiesToEven)
{
    struct Case {
        const char* name;
        ExtendedBits value;
        std::uint64_t expected;
    };
    // A double keeps 53 of the 64 significand bits, so the low 11 are rounded away: 0x800 is one
    // last place and 0x400 the tie. Below the normal doubles fewer bits remain. Exponent 0x3BCD
    // stands for 2^-1074, the smallest subnormal, so 0xC000000000000000 there is 1.5 of them and
    // ties up to 2. The value beyond the largest double lies exactly on the tie above it and
    // rounds to infinity.
    const Case cases[] = {
        {"1 and half a double's last place ties down", {0x3FFF, 0x8000000000000400}, 0x3FF0000000000000},
        {"1 and three halves ties up", {0x3FFF, 0x8000000000000C00}, 0x3FF0000000000002},
        {"above the tie rounds up", {0x3FFF, 0x8000000000000401}, 0x3FF0000000000001},
        {"1.5 smallest subnormals tie up to 2", {0x3BCD, 0xC000000000000000}, 0x0000000000000002},
        {"2.5 smallest subnormals tie down to 2", {0x3BCE, 0xA000000000000000}, 0x0000000000000002},
        {"a subnormal above its tie", {0x3BCD, 0xC000000000000001}, 0x0000000000000002},
        {"half the smallest subnormal ties to zero", {0x3BCC, 0x8000000000000000}, 0},
        {"beyond the largest double", {0x43FE, 0xFFFFFFFFFFFFFC00}, 0x7FF0000000000000},
        {"minus zero", {0x8000, 0}, 0x8000000000000000},
        {"a NaN keeps its sign and upper fraction", {0xFFFF, 0xC000000000000800}, 0xFFF8000000000001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(static_cast<double>(MpfrExtended(c.value))), Hex(std::bit_cast<double>(c.expected))) << c.name;
}

// A caller's narrower range neither changes a result nor stays changed.
TEST(MpfrExtended, KeepsTheCallersExponentRange)
{
    // The range is MPFR's own state and outlives the test, so it is saved here and put back before
    // the checks.
    const mpfr_exp_t savedMin = mpfr_get_emin();
    const mpfr_exp_t savedMax = mpfr_get_emax();
    mpfr_set_emin(-100);
    mpfr_set_emax(100);
    // 1e30 has MPFR exponent 100 and so just fits the narrowed range.
    const MpfrExtended big(1e30);
    // The product needs an exponent near 200, which would overflow if the caller's limit of 100
    // applied inside the operation.
    const MpfrExtended product = big * big;
    const MpfrExtended truncated = Trunc(product);
    const MpfrExtended tiny = MpfrExtended(1e-30) * MpfrExtended(1e-30);
    // Read before the saved range is restored, or the checks below would only see the restored
    // values.
    const mpfr_exp_t minAfter = mpfr_get_emin();
    const mpfr_exp_t maxAfter = mpfr_get_emax();
    mpfr_set_emin(savedMin);
    mpfr_set_emax(savedMax);

    EXPECT_EQ(static_cast<double>(product), 1e30 * 1e30);
    // Near 1e60 neighbouring extended values are far more than 1 apart, so the product is already
    // whole and Trunc must return the same bits.
    EXPECT_EQ(Hex(truncated.bits()), Hex(product.bits()));
    // The right side is computed again under the restored range, so a result under the narrow
    // range is set against one under the full range.
    EXPECT_EQ(static_cast<double>(tiny), static_cast<double>(MpfrExtended(1e-30) * MpfrExtended(1e-30)));
    // Guards the line above, which would also pass if both products had vanished to zero.
    EXPECT_NE(static_cast<double>(tiny), 0.0);
    EXPECT_EQ(minAfter, -100);
    EXPECT_EQ(maxAfter, 100);
}

} // namespace

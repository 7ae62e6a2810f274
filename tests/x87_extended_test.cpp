// The x87 form under a caller who changed the control word: a program linked
// with -mpc64, or a library that set 53-bit precision or another rounding,
// still gets the round's figures, and gets its own word back afterwards.
#include "round/extended_arithmetic.h"
#include "round/x87_extended.h"

#include <gtest/gtest.h>

#if defined(HOTELSIM_HAS_X87)

#include <fpu_control.h>

#include <cstdint>
#include <functional>
#include <string>

namespace {

// Words made from the system's default (every exception masked, 64-bit
// precision, to nearest) with other precision and rounding fields.
constexpr fpu_control_t Fields = _FPU_EXTENDED | _FPU_RC_ZERO;
constexpr fpu_control_t Precision53 = (_FPU_DEFAULT & ~Fields) | _FPU_DOUBLE;
constexpr fpu_control_t Precision53TowardZero = (_FPU_DEFAULT & ~Fields) | _FPU_DOUBLE | _FPU_RC_ZERO;
constexpr fpu_control_t Precision24Upward = (_FPU_DEFAULT & ~Fields) | _FPU_SINGLE | _FPU_RC_UP;
constexpr fpu_control_t ZeroDivideUnmaskedTowardZero = (_FPU_DEFAULT & ~_FPU_MASK_ZM) | _FPU_RC_ZERO;

void SetWord(fpu_control_t word)
{
    _FPU_SETCW(word);
}

// Runs a test under another control word and puts the system's back after it.
class ForeignControlWord : public ::testing::Test {
protected:
    void SetUp() override { _FPU_GETCW(original_); }
    void TearDown() override { SetWord(original_); }

    static fpu_control_t Current()
    {
        fpu_control_t word;
        _FPU_GETCW(word);
        return word;
    }

    fpu_control_t original_ = 0;
};

FirmRates RatesFor(int percent)
{
    double field = percent;
    return ConvertIndirectCost(field);
}

// The figures that 53-bit precision changes, with the 64-bit ones expected.
TEST_F(ForeignControlWord, FiguresAndTheCallersWordAreKept)
{
    struct Case {
        const char* name;
        std::function<std::int64_t()> figure;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"22 guests at 10, price 25 (exact 175)",
         [] { return Revenue(22, RatesFor(10).revenueFactor, IndividualsPart, 25); }, 174},
        {"110 guests at 10, groups, price 100 (exact 4500)",
         [] { return Revenue(110, RatesFor(10).revenueFactor, GroupsPart, 100); }, 4499},
        {"8 guests at 28, groups, price 96 (exact 270)",
         [] { return Revenue(8, RatesFor(28).revenueFactor, GroupsPart, 96); }, 270},
        {"113 guests at 13, price 25", [] { return Revenue(113, RatesFor(13).revenueFactor, IndividualsPart, 25); },
         875},
        {"coverage of 560 guests at 12 (exact 60)",
         [] {
             const FirmRates rates = RatesFor(12);
             return Coverage(rates.indirectRate, rates.onePlusRate, 560);
         },
         59},
        {"coverage of 125 guests at 25",
         [] {
             const FirmRates rates = RatesFor(25);
             return Coverage(rates.indirectRate, rates.onePlusRate, 125);
         },
         25},
        {"cost of food of 229", [] { return CostOfFood(229); }, 22},
        {"taxes of 12345", [] { return Taxes(12345); }, 3703},
        {"guests of 33 percent of 5000", [] { return Guests(33, 5000); }, 1650},
        {"share of 2 in 3", [] { return static_cast<std::int64_t>(SharePercent(2, 3)); }, 66},
    };
    const fpu_control_t words[] = {Precision53, Precision53TowardZero, Precision24Upward, ZeroDivideUnmaskedTowardZero};
    for (const fpu_control_t word : words) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", control word " + std::to_string(word));
            SetWord(word);
            const std::int64_t figure = c.figure();
            const fpu_control_t after = Current();
            SetWord(original_);
            EXPECT_EQ(figure, c.expected);
            EXPECT_EQ(after, word);
        }
    }
}

// The same figure in plain long double arithmetic, the rates included, does
// change under 53-bit precision: the test above would catch a form that left
// the word alone.
TEST_F(ForeignControlWord, PlainArithmeticWouldChangeTheFigure)
{
    volatile long double percent = 10;
    volatile long double guests = 22;
    volatile long double part = 0.35L;
    volatile long double price = 25;
    SetWord(Precision53);
    // Every step through a volatile, so that none is done in 64-bit reals.
    volatile long double field = static_cast<double>(percent / 100.0L);
    volatile long double onePlus = static_cast<double>(1.0L + field);
    volatile long double factor = static_cast<double>(1.0L / onePlus);
    volatile long double value = ((guests * factor) * part) * price;
    SetWord(original_);
    EXPECT_EQ(static_cast<std::int32_t>(value), 175);
}

} // namespace

#else

TEST(ForeignControlWord, NeedTheX87Unit)
{
    GTEST_SKIP() << "this processor has no x87 unit";
}

#endif

// Each operation loads its operands into MPFR numbers of 64 bits whose limbs
// live on the stack, computes, and stores the result back as the x87 bits. A
// result near either end of the x87 exponent range is computed again with
// MPFR's range narrowed to the x87 one for the call alone, and
// mpfr_subnormalize gives tiny results the x87 denormal rounding. NaNs follow
// the x87 unit's rules, so a NaN stored into a 64-bit real has the same bits
// in both forms.
#include "round/mpfr_extended.h"

#include <gmp.h>
#include <mpfr.h>

#include <bit>

namespace {

constexpr mpfr_prec_t Precision = 64;
constexpr int LimbCount = Precision / GMP_NUMB_BITS;
static_assert(Precision % GMP_NUMB_BITS == 0, "the significand must fill whole limbs");

// MPFR writes a regular number as 0.1xxx times 2 to the exponent; the x87 as
// 1.xxx times 2 to the biased exponent less 16383. So a biased exponent is
// MPFR's exponent plus 16382. The smallest denormal is 2^-16445 and the largest
// finite value lies just below 2^16384.
constexpr mpfr_exp_t BiasDifference = 16382;
constexpr mpfr_exp_t MinExponent = -16444;
constexpr mpfr_exp_t MaxExponent = 16384;

constexpr std::uint16_t SignBit = 0x8000;
constexpr std::uint16_t ExponentField = 0x7FFF;
constexpr int ExponentBias = 16383;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

// What the x87 unit gives for an invalid operation (0 × ∞, ∞ − ∞, 0 / 0, ∞ / ∞).
constexpr ExtendedBits DefaultNaN{0xFFFF, IntegerBit | QuietBit};

bool IsNaN(ExtendedBits bits)
{
    return (bits.signExponent & ExponentField) == ExponentField && (bits.significand & ~IntegerBit) != 0;
}

// The x87 answer when an operand is a NaN: that NaN made quiet, or of two NaNs
// the one with the larger significand.
ExtendedBits PropagatedNaN(ExtendedBits a, ExtendedBits b)
{
    if (!IsNaN(b))
        return {a.signExponent, a.significand | QuietBit};
    if (!IsNaN(a))
        return {b.signExponent, b.significand | QuietBit};
    const ExtendedBits larger = (b.significand & ~QuietBit) > (a.significand & ~QuietBit) ? b : a;
    return {larger.signExponent, larger.significand | QuietBit};
}

// An MPFR number of 64 bits with its limbs inside the object: no allocation.
class Number {
public:
    Number() { mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, Precision, limbs_); }
    // The MPFR number points into the object, so it is never copied.
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;

    explicit Number(ExtendedBits bits)
    {
        const int sign = (bits.signExponent & SignBit) != 0 ? -1 : 1;
        const int biased = bits.signExponent & ExponentField;
        std::uint64_t significand = bits.significand;
        if (biased == ExponentField) {
            // NaNs never get here; the callers deal with them first.
            mpfr_custom_init_set(value_, sign * MPFR_INF_KIND, 0, Precision, limbs_);
            return;
        }
        if (significand == 0) {
            mpfr_custom_init_set(value_, sign * MPFR_ZERO_KIND, 0, Precision, limbs_);
            return;
        }
        // A denormal has the biased exponent 0 but the weight of exponent 1.
        mpfr_exp_t exponent = (biased == 0 ? 1 : biased) - BiasDifference;
        const int shift = std::countl_zero(significand);
        significand <<= shift;
        exponent -= shift;
        storeLimbs(significand);
        mpfr_custom_init_set(value_, sign * MPFR_REGULAR_KIND, exponent, Precision, limbs_);
    }

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }

    ExtendedBits bits() const
    {
        const std::uint16_t sign = mpfr_signbit(value_) ? SignBit : 0;
        if (mpfr_nan_p(value_))
            return DefaultNaN;
        if (mpfr_inf_p(value_))
            return {static_cast<std::uint16_t>(sign | ExponentField), IntegerBit};
        if (mpfr_zero_p(value_))
            return {sign, 0};
        const mpfr_exp_t biased = mpfr_get_exp(value_) + BiasDifference;
        const std::uint64_t significand = loadLimbs();
        if (biased >= 1)
            return {static_cast<std::uint16_t>(sign | biased), significand};
        // Subnormalized, so the bits shifted out are zero.
        return {sign, significand >> (1 - biased)};
    }

private:
    void storeLimbs(std::uint64_t significand)
    {
        for (int i = 0; i < LimbCount; ++i) {
            limbs_[i] = static_cast<mp_limb_t>(significand);
            if constexpr (GMP_NUMB_BITS < 64)
                significand >>= GMP_NUMB_BITS;
        }
    }

    std::uint64_t loadLimbs() const
    {
        const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(value_));
        std::uint64_t significand = 0;
        for (int i = LimbCount - 1; i >= 0; --i) {
            if constexpr (GMP_NUMB_BITS < 64)
                significand <<= GMP_NUMB_BITS;
            significand |= limbs[i];
        }
        return significand;
    }

    mp_limb_t limbs_[LimbCount] = {};
    mpfr_t value_;
};

// MPFR's exponent range is the process's; the x87 one holds for one call and
// the caller's comes back after it.
class ExponentRangeScope {
public:
    ExponentRangeScope() : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax())
    {
        mpfr_set_emin(MinExponent);
        mpfr_set_emax(MaxExponent);
    }
    ~ExponentRangeScope()
    {
        mpfr_set_emin(savedMin_);
        mpfr_set_emax(savedMax_);
    }
    ExponentRangeScope(const ExponentRangeScope&) = delete;
    ExponentRangeScope& operator=(const ExponentRangeScope&) = delete;

private:
    mpfr_exp_t savedMin_;
    mpfr_exp_t savedMax_;
};

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

// True when a result computed over a wider exponent range is also the x87
// one: finite and normal, and at least twice the smallest normal, so that the
// exact value was not below it either and needed no denormal rounding.
bool SafelyNormal(mpfr_srcptr value)
{
    if (!mpfr_regular_p(value))
        return true;
    const mpfr_exp_t biased = mpfr_get_exp(value) + BiasDifference;
    return biased >= 2 && biased < ExponentField;
}

ExtendedBits Apply(Operation operation, ExtendedBits a, ExtendedBits b)
{
    if (IsNaN(a) || IsNaN(b))
        return PropagatedNaN(a, b);
    const Number x(a);
    const Number y(b);
    Number result;
    // Most results lie far inside the range: computed over the caller's range
    // when that is the wider one (MPFR's default is), they need nothing more.
    if (mpfr_get_emin() < MinExponent && mpfr_get_emax() > MaxExponent) {
        operation(result.get(), x.get(), y.get(), MPFR_RNDN);
        if (SafelyNormal(result.get()))
            return result.bits();
    }
    ExponentRangeScope scope;
    const int ternary = operation(result.get(), x.get(), y.get(), MPFR_RNDN);
    mpfr_subnormalize(result.get(), ternary, MPFR_RNDN);
    return result.bits();
}

} // namespace

MpfrExtended::operator double() const
{
    if (IsNaN(bits_)) {
        // The sign and the upper 52 bits of the fraction, as the x87 store keeps them.
        const std::uint64_t sign = (bits_.signExponent & SignBit) != 0 ? std::uint64_t{1} << 63 : 0;
        const std::uint64_t fraction = (bits_.significand & ~IntegerBit) >> 11;
        return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) | fraction);
    }
    const Number x(bits_);
    return mpfr_get_d(x.get(), MPFR_RNDN);
}

MpfrExtended operator*(MpfrExtended a, MpfrExtended b)
{
    return MpfrExtended(Apply(mpfr_mul, a.bits_, b.bits_));
}

MpfrExtended operator/(MpfrExtended a, MpfrExtended b)
{
    return MpfrExtended(Apply(mpfr_div, a.bits_, b.bits_));
}

MpfrExtended operator+(MpfrExtended a, MpfrExtended b)
{
    return MpfrExtended(Apply(mpfr_add, a.bits_, b.bits_));
}

MpfrExtended Trunc(MpfrExtended value)
{
    // Done on the bits: clearing the fraction's bits is exact and needs no
    // exponent range.
    const ExtendedBits bits = value.bits_;
    if (IsNaN(bits))
        return MpfrExtended(PropagatedNaN(bits, bits));
    const int biased = bits.signExponent & ExponentField;
    if (biased == ExponentField)
        return value;
    if (biased < ExponentBias)
        return MpfrExtended(ExtendedBits{static_cast<std::uint16_t>(bits.signExponent & SignBit), 0});
    const int fractionBits = 63 - (biased - ExponentBias);
    if (fractionBits <= 0)
        return value;
    const std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
    return MpfrExtended(ExtendedBits{bits.signExponent, bits.significand & ~fractionMask});
}

std::partial_ordering operator<=>(MpfrExtended a, MpfrExtended b)
{
    if (IsNaN(a.bits_) || IsNaN(b.bits_))
        return std::partial_ordering::unordered;
    const Number x(a.bits_);
    const Number y(b.bits_);
    const int order = mpfr_cmp(x.get(), y.get());
    if (order < 0)
        return std::partial_ordering::less;
    if (order > 0)
        return std::partial_ordering::greater;
    return std::partial_ordering::equivalent;
}

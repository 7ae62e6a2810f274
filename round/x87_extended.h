// The extended real of x86-64's x87 unit: a long double whose multiply, divide,
// add and store to a 64-bit real each run with the control word at 64-bit
// precision and round-to-nearest, whatever the caller's word is. Not here: the
// game's formulas (extended_formulas.h), the software form (mpfr_extended.h).
#pragma once

#include <bit>
#include <cfloat>
#include <compare>
#include <cstdint>

#include "round/extended_format.h"

#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define HOTELSIM_HAS_X87 1

class X87Extended {
public:
    constexpr X87Extended() = default;
    // Whole numbers and 64-bit reals enter the format exactly.
    constexpr explicit X87Extended(std::int32_t value) : value_(value) {}
    constexpr explicit X87Extended(double value) : value_(value) {}
    constexpr explicit X87Extended(ExtendedBits bits)
        : value_(std::bit_cast<long double>(Layout{bits.significand, bits.signExponent, {}}))
    {
    }
    // A long double literal would bypass the decimal constants' rounding in the
    // software form, so neither form takes one.
    X87Extended(long double) = delete;

    constexpr ExtendedBits bits() const
    {
        const Layout layout = std::bit_cast<Layout>(value_);
        return {layout.signExponent, layout.significand};
    }

    // Rounded to the nearest 64-bit real, ties to even.
    explicit operator double() const;

    friend X87Extended operator*(X87Extended a, X87Extended b);
    friend X87Extended operator/(X87Extended a, X87Extended b);
    friend X87Extended operator+(X87Extended a, X87Extended b);
    // The whole part, cut toward zero.
    friend X87Extended Trunc(X87Extended value);

    // Comparisons are exact and need no rounding.
    friend constexpr std::partial_ordering operator<=>(X87Extended a, X87Extended b) { return a.value_ <=> b.value_; }
    friend constexpr bool operator==(X87Extended a, X87Extended b) { return a.value_ == b.value_; }

private:
    // The memory image of a long double on x86-64: 10 bytes of value, 6 of
    // padding (bytes, so that copying the padding's unset bits is defined).
    struct Layout {
        std::uint64_t significand;
        std::uint16_t signExponent;
        unsigned char padding[6];
    };
    static_assert(sizeof(Layout) == sizeof(long double));

    long double value_ = 0;
};

#endif

// The software form of the extended real, for processors without the x87
// unit: the same 80-bit values, held as bits, with multiply, divide, add and
// the store to a 64-bit real carried out by GNU MPFR at a 64-bit significand
// over the x87 exponent range (subnormals included), rounding to nearest with
// ties to even. Not here: the game's formulas (extended_formulas.h).
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#include "round/extended_format.h"

class MpfrExtended {
public:
    constexpr MpfrExtended() = default;
    // Whole numbers and 64-bit reals enter the format exactly.
    constexpr explicit MpfrExtended(std::int32_t value) : bits_(FromInt32(value)) {}
    constexpr explicit MpfrExtended(double value) : bits_(FromDouble(value)) {}
    constexpr explicit MpfrExtended(ExtendedBits bits) : bits_(bits) {}
    // A long double is a different format on every processor that needs this
    // form (128 bits on aarch64, 64 on some), so none is taken.
    MpfrExtended(long double) = delete;

    constexpr ExtendedBits bits() const { return bits_; }

    // Rounded to the nearest 64-bit real, ties to even.
    explicit operator double() const;

    friend MpfrExtended operator*(MpfrExtended a, MpfrExtended b);
    friend MpfrExtended operator/(MpfrExtended a, MpfrExtended b);
    friend MpfrExtended operator+(MpfrExtended a, MpfrExtended b);
    // The whole part, cut toward zero.
    friend MpfrExtended Trunc(MpfrExtended value);

    friend std::partial_ordering operator<=>(MpfrExtended a, MpfrExtended b);
    friend bool operator==(MpfrExtended a, MpfrExtended b) { return (a <=> b) == 0; }

private:
    static constexpr std::uint16_t SignBit = 0x8000;
    static constexpr std::uint16_t ExponentBias = 16383;
    static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

    static constexpr ExtendedBits FromInt32(std::int32_t value)
    {
        if (value == 0)
            return {};
        const std::uint16_t sign = value < 0 ? SignBit : 0;
        const std::uint64_t magnitude =
            value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const int shift = std::countl_zero(magnitude);
        return {static_cast<std::uint16_t>(sign | (ExponentBias + 63 - shift)), magnitude << shift};
    }

    static constexpr ExtendedBits FromDouble(double value)
    {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        const std::uint16_t sign = (bits >> 63) != 0 ? SignBit : 0;
        const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (exponent == 0x7FF) {
            // Infinity, or a NaN that the x87 load makes quiet.
            const std::uint64_t nanBits = fraction == 0 ? 0 : QuietBit | (fraction << 11);
            return {static_cast<std::uint16_t>(sign | 0x7FFF), IntegerBit | nanBits};
        }
        if (exponent == 0 && fraction == 0)
            return {sign, 0};
        if (exponent == 0) {
            // A subnormal 64-bit real is a normal extended one.
            const int shift = std::countl_zero(fraction);
            return {static_cast<std::uint16_t>(sign | (ExponentBias + 63 - 1074 - shift)), fraction << shift};
        }
        return {static_cast<std::uint16_t>(sign | (exponent - 1023 + ExponentBias)), IntegerBit | (fraction << 11)};
    }

    ExtendedBits bits_;
};

// The x87 80-bit extended format as plain bits, the decimal constants of the
// round as the extended values nearest to them, and the build's refusal of
// fast-math. Only the layout lives here; the arithmetic on it is in
// x87_extended.h (the processor's own) and mpfr_extended.h (the software form).
#pragma once

#include <cstdint>

// Fast-math lets the compiler regroup the revenue products and flush tiny
// reals to zero, and either changes whole figures. The build passes
// -fno-fast-math after the user's flags; this stops a build that gets around it.
#if defined(__FAST_MATH__)
#error "hotelsim must not be built with -ffast-math or -Ofast: they change the round's figures"
#endif

// One value of the format: the sign in bit 15 of signExponent above the 15-bit
// biased exponent, and the 64-bit significand with its explicit integer bit.
// Only the encodings the x87 unit itself produces are meant (no unnormals or
// pseudo-denormals).
struct ExtendedBits {
    std::uint16_t signExponent = 0;
    std::uint64_t significand = 0;

    friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// The extended values nearest to the decimals (not 64-bit reals widened: for
// 0.45 and 0.3 the nearest 64-bit real lies on the other side of the decimal).
inline constexpr ExtendedBits NearestTo0_35{0x3FFD, 0xB333333333333333};
inline constexpr ExtendedBits NearestTo0_45{0x3FFD, 0xE666666666666666};
inline constexpr ExtendedBits NearestTo0_2{0x3FFC, 0xCCCCCCCCCCCCCCCD};
inline constexpr ExtendedBits NearestTo0_1{0x3FFB, 0xCCCCCCCCCCCCCCCD};
inline constexpr ExtendedBits NearestTo0_3{0x3FFD, 0x999999999999999A};

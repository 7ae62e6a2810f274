// The exact bits of an extended real or a double as hexadecimal text, so that
// a test that compares two of them shows which bits differ. It reads no value
// and rounds nothing.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "round/extended_format.h"

// Sign and exponent, then the significand: "3ffe:8000000000000000".
inline std::string Hex(ExtendedBits bits)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits.signExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

inline std::string Hex(double value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)));
    return text;
}

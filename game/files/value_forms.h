// The text forms in which numbers are written into the game's files, and
// their readers for a file read back. Pure functions: the file handle's
// writers append these texts, a reader of a result file takes them apart.
#pragma once

#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Decimal, "-" for a negative value, no blanks, no leading zeros, no "+".
std::string FormatInt64(std::int64_t value);

// The longest decimal form of a 64-bit whole number: "-9223372036854775808".
inline constexpr std::size_t MaxInt64Length = 20;

// Writes the same form from out on, with no string to carry it (the file
// handle writes straight into its buffer), and returns the end; there must be
// room for MaxInt64Length characters. Inline: it runs for every figure.
inline char* DecimalDigits(std::int64_t value, char* out)
{
    // Every figure of the game fits 32 bits, whose digits come much cheaper
    // than 64-bit ones.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::to_chars(out, out + MaxInt64Length, value).ptr;
    std::uint32_t magnitude = static_cast<std::uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0 - magnitude;
    }
    return std::to_chars(out, out + MaxInt64Length, magnitude).ptr;
}

// Always 23 characters: the sign (a blank or "-"), one digit, ".", 14 digits,
// "E", the exponent's sign and four exponent digits. 4523 -> " 4.52300000000000E+0003".
std::string FormatReal(double value);

// An optional "-", the integer part, and when decimals > 0 a "." and exactly
// that many decimals; blanks in front up to width. The value is first taken to
// 18 significant digits, then rounded half up in magnitude.
std::string FormatFixed(double value, int width, int decimals);

// The readers take the whole text and give nothing where it is not of the
// form, or where its value does not fit; none of them reads a locale.

// An optional "-" and one or more decimal digits: FormatInt64's form.
std::optional<std::int64_t> ParseInt64(std::string_view text);

// FormatReal's form exactly: 23 characters, a blank or "-", one digit, ".",
// 14 digits, "E", the exponent's sign and four digits.
std::optional<double> ParseReal(std::string_view text);

// FormatFixed's form of any width and decimals: blanks in front, an optional
// "-", one or more digits, then "." and one or more decimals, or none.
// "   22.00" -> 22 with 2 decimals; "1500" -> 1500 with none.
struct FixedValue {
    double value = 0;
    int decimals = 0;
};
std::optional<FixedValue> ParseFixed(std::string_view text);

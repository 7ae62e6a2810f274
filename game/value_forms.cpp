// The number forms of the game's files. The real forms start from the
// standard library's correctly rounded decimal digits and then place sign, point and
// exponent themselves, so the width never depends on the locale or the value.
#include "game/value_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int RealWidth = 23;
constexpr int FixedSignificantDigits = 18;

// NaN and infinity cannot arise in the game; they still get a readable text
// rather than digits made up from garbage.
std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value < 0 ? "-Inf" : "+Inf";
}

std::string PadLeft(std::string text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// The decimal digits of |value| to the given count of significant digits
// (at most MaxDigits), and the power of ten of the first one.
constexpr int MaxDigits = 24;

struct Digits {
    char digits[MaxDigits];
    int exponent = 0;
};

Digits SignificantDigits(double magnitude, int count)
{
    // The shortest exact route to correctly rounded digits: "d.ddd...e+XX",
    // the first digit, the point, count - 1 digits and the exponent.
    char text[64];
    std::to_chars_result end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, count - 1);
    Digits result;
    result.digits[0] = text[0];
    std::copy(text + 2, text + 2 + (count - 1), result.digits + 1);
    const char* exponent = text + 2 + (count - 1) + 1;
    if (*exponent == '+')
        ++exponent;
    std::from_chars(exponent, end.ptr, result.exponent);
    return result;
}

// The fixed form by exact arithmetic, where it cannot differ from the rule of
// 18 digits: for up to two decimals, |value| × 10^decimals is exact in the
// extended format (53 + 7 bits), and taking the value to 18 digits moves it by
// less than 10^-9 of those units below 10^6. So unless the fraction lies that
// close to one half, rounding the exact product half up gives the same digits.
// Returns false where the digit machinery must decide.
bool QuickFixed(double value, int decimals, std::string& text)
{
    constexpr long double Scales[] = {1.0L, 10.0L, 100.0L};
    constexpr long double Limit = 1e6L;
    constexpr long double Margin = 1e-9L;
    if (decimals > 2)
        return false;
    const long double magnitude = std::fabs(static_cast<long double>(value));
    if (!(magnitude < Limit))
        return false;
    const long double scaled = magnitude * Scales[decimals];
    const long double whole = std::floor(scaled);
    const long double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5L) <= Margin)
        return false;
    std::uint64_t rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);

    // The digits from the last decimal back, then the sign.
    char digits[32];
    char* begin = digits + sizeof digits;
    for (int place = 0; place < decimals; ++place) {
        *--begin = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    }
    if (decimals > 0)
        *--begin = '.';
    do {
        *--begin = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
    } while (rounded != 0);
    // A value that rounds to zero gets no "-": a file should not show "-0.00".
    const bool zero = std::all_of(begin, digits + sizeof digits, [](char c) { return c == '0' || c == '.'; });
    if (value < 0 && !zero)
        *--begin = '-';
    text.assign(begin, digits + sizeof digits);
    return true;
}

} // namespace

std::string FormatInt32(std::int32_t value)
{
    return FormatInt64(value);
}

std::string FormatInt64(std::int64_t value)
{
    char digits[MaxInt64Length];
    return std::string(digits, DecimalDigits(value, digits));
}

std::string FormatReal(double value)
{
    if (!std::isfinite(value))
        return PadLeft(NonFiniteText(value), RealWidth);
    // -0.0 compares equal to 0 and is written like it, with a blank for its sign.
    if (value == 0)
        return " 0.00000000000000E+0000";
    Digits digits = SignificantDigits(std::fabs(value), 15);
    std::string text;
    text.reserve(RealWidth);
    text.push_back(value < 0 ? '-' : ' ');
    text.push_back(digits.digits[0]);
    text.push_back('.');
    text.append(digits.digits + 1, 14);
    text.push_back('E');
    text.push_back(digits.exponent < 0 ? '-' : '+');
    std::string exponent = std::to_string(std::abs(digits.exponent));
    text.append(4 - std::min<std::size_t>(exponent.size(), 4), '0');
    text.append(exponent);
    return text;
}

std::string FormatFixed(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return PadLeft(NonFiniteText(value), width);
    if (decimals < 0)
        decimals = 0;
    std::string quick;
    if (QuickFixed(value, decimals, quick))
        return PadLeft(std::move(quick), width);
    Digits digits = SignificantDigits(std::fabs(value), FixedSignificantDigits);

    // kept holds |value| * 10^decimals rounded half up in magnitude, as decimal
    // digits; keep is how many of the 18 significant digits reach the last decimal.
    int keep = digits.exponent + 1 + decimals;
    std::string kept;
    if (keep >= 0) {
        int fromDigits = keep < FixedSignificantDigits ? keep : FixedSignificantDigits;
        kept.assign(digits.digits, static_cast<std::size_t>(fromDigits));
        kept.append(static_cast<std::size_t>(keep - fromDigits), '0');
        bool roundUp = keep < FixedSignificantDigits && digits.digits[keep] >= '5';
        std::size_t position = kept.size();
        while (roundUp && position > 0) {
            --position;
            if (kept[position] == '9') {
                kept[position] = '0';
                continue;
            }
            ++kept[position];
            roundUp = false;
        }
        if (roundUp)
            kept.insert(kept.begin(), '1');
    }

    std::size_t firstNonZero = kept.find_first_not_of('0');
    bool isZero = firstNonZero == std::string::npos;
    std::string magnitude = isZero ? std::string() : kept.substr(firstNonZero);
    std::size_t minimumLength = static_cast<std::size_t>(decimals) + 1;
    if (magnitude.size() < minimumLength)
        magnitude.insert(0, minimumLength - magnitude.size(), '0');

    std::string text;
    // A value that rounds to zero gets no "-": a file should not show "-0.00".
    if (value < 0 && !isZero)
        text.push_back('-');
    std::size_t integerDigits = magnitude.size() - static_cast<std::size_t>(decimals);
    text.append(magnitude, 0, integerDigits);
    if (decimals > 0) {
        text.push_back('.');
        text.append(magnitude, integerDigits, std::string::npos);
    }
    return PadLeft(std::move(text), width);
}

// The number forms of the game's files. The real forms start from the
// standard library's correctly rounded decimal digits and then place sign, point and
// exponent themselves, so the width never depends on the locale or the value.
#include "game/files/value_forms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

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

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// The number from_chars reads in the whole text, which the caller has found
// to be of its form.
std::optional<double> WholeDouble(std::string_view text)
{
    double value = 0;
    const std::from_chars_result end = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end.ec != std::errc() || end.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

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

} // namespace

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

std::optional<std::int64_t> ParseInt64(std::string_view text)
{
    // from_chars reads exactly the form for an integer: an optional "-" and
    // digits, no "+", no blank, no "0x"; a value out of range is refused.
    std::int64_t value = 0;
    const std::from_chars_result end = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end.ec != std::errc() || end.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseReal(std::string_view text)
{
    // " d.ddddddddddddddE+dddd": sign, digit, point, 14 digits, E, sign, 4 digits.
    if (text.size() != RealWidth || (text[0] != ' ' && text[0] != '-') || !IsDigit(text[1]) || text[2] != '.' ||
        !AllDigits(text.substr(3, 14)) || text[17] != 'E' || (text[18] != '+' && text[18] != '-') ||
        !AllDigits(text.substr(19, 4)))
        return std::nullopt;
    return WholeDouble(text[0] == ' ' ? text.substr(1) : text);
}

std::optional<FixedValue> ParseFixed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    const std::string_view number = text.substr(start);
    const std::string_view magnitude = number.starts_with('-') ? number.substr(1) : number;
    const std::size_t point = magnitude.find('.');
    const std::string_view integer = magnitude.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : magnitude.substr(point + 1);
    if (!AllDigits(integer) || (point != std::string_view::npos && !AllDigits(decimals)))
        return std::nullopt;
    const std::optional<double> value = WholeDouble(number);
    if (!value)
        return std::nullopt;
    return FixedValue{*value, static_cast<int>(std::min<std::size_t>(decimals.size(), INT_MAX))};
}

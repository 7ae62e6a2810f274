#include "app/charts/grouped_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "record/markets/amount_text.h"

namespace {

// Puts a comma between each group of three digits of the whole part of a
// number written as optional "-", digits and an optional fraction.
std::string Group(const std::string& plain)
{
    const std::size_t sign = plain.starts_with('-') ? 1 : 0;
    const std::size_t point = std::min(plain.find('.'), plain.size());
    std::string grouped = plain.substr(0, sign);
    for (std::size_t i = sign; i < point; ++i) {
        if (i > sign && (point - i) % 3 == 0)
            grouped += ',';
        grouped += plain[i];
    }
    return grouped + plain.substr(point);
}

} // namespace

std::string GroupedInteger(std::int64_t value)
{
    return AmountText(value, true);
}

std::string GroupedNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
    decimals = std::clamp(decimals, 0, 17);
    // to_chars, not printf: the window's locale may want a decimal comma.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    std::string plain(text, written.ptr);
    // "-0" or "-0.00": a small negative value rounded away.
    if (plain.starts_with('-') && plain.find_first_not_of("-0.") == std::string::npos)
        plain.erase(0, 1);
    return Group(plain);
}

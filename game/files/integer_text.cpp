// The whole-number rule, written out by hand so that nothing else slips in:
// no blanks, no hexadecimal or octal forms, no locale, no partial tokens.
#include "game/files/integer_text.h"

#include <limits>

std::optional<std::int32_t> ParseInt32(std::string_view token)
{
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    if (token.empty())
        return std::nullopt;

    // The magnitude may reach 2147483648 for a negative value; anything above
    // that fails at once, so the sum never overflows however long the token.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (char character : token) {
        if (character < '0' || character > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (character - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    if (negative)
        return static_cast<std::int32_t>(-magnitude);
    if (magnitude == limit)
        return std::nullopt;
    return static_cast<std::int32_t>(magnitude);
}

/*
 * Builds the decimal text from the last digit to the first, each new digit going in front.
 */
#include "record/markets/amount_text.h"

std::string AmountText(std::int64_t value, bool grouped)
{
    // The magnitude as unsigned, so that the lowest value has one too.
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    int inGroup = 0;
    do {
        // The comma waits for a further digit, so 123456 becomes "123,456" with no comma in front.
        if (grouped && inGroup == 3) {
            digits.insert(digits.begin(), ',');
            inGroup = 0;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++inGroup;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

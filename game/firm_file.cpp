/*
 * Splits the line from its right end, trying one and two digits for each of the trailing numbers
 * until a pair is in range.
 */
#include "game/firm_file.h"

#include "game/firm_count.h"

namespace {

// A number of one or two digits with no leading zero, or 0.
std::int32_t SmallNumber(const std::string& digits)
{
    // 0 serves as the refusal: as a firm it is below 1, as a count it is below every valid firm.
    if (digits.empty() || digits.front() == '0')
        return 0;
    std::int32_t value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return 0;
        value = value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

std::optional<FirmFileNames> ParseFirmFile(const std::string& text)
{
    for (std::size_t countDigits = 1; countDigits <= 2; ++countDigits) {
        for (std::size_t firmDigits = 1; firmDigits <= 2; ++firmDigits) {
            if (text.size() < countDigits + firmDigits)
                continue;
            const std::size_t countAt = text.size() - countDigits - firmDigits;
            const std::int32_t count = SmallNumber(text.substr(countAt, countDigits));
            const std::int32_t firm = SmallNumber(text.substr(countAt + countDigits));
            // "Harbour103": firm 3 of 0 and "03" of 1 are refused, then 3 of 10 fits.
            if (firm < 1 || firm > count || count > MaxFirms)
                continue;
            // The market comes out empty for a line of numbers alone, such as "31".
            return FirmFileNames{text.substr(0, countAt), count, firm};
        }
    }
    return std::nullopt;
}

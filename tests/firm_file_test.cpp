/*
 * Runs ParseFirmFile over a table of firm-file texts and compares the market name, firm count and
 * firm number it returns. The two numbers close the text with nothing between them, so the cases
 * turn on where the name stops: "Bay1103" is market Bay1, 10 firms, firm 3.
 */
#include "game/firm_file.h"

#include <gtest/gtest.h>

namespace {

TEST(FirmFile, TakesTheLineApart)
{
    struct Case {
        const char* name;
        const char* text;
        // In the order market, count, firm; nullopt where the text must be refused.
        std::optional<FirmFileNames> names;
    };
    const Case cases[] = {
        {"firm 2 of 3", "market32", FirmFileNames{"market", 3, 2}},
        {"ten firms", "Bay109", FirmFileNames{"Bay", 10, 9}},
        {"the tenth of ten", "Bay1010", FirmFileNames{"Bay", 10, 10}},
        {"a name ending in digits", "Bay1103", FirmFileNames{"Bay1", 10, 3}},
        {"a name ending in digits, one firm", "Bay7711", FirmFileNames{"Bay77", 1, 1}},
        {"an empty market name", "21", FirmFileNames{"", 2, 1}},
        {"blanks kept", " a b 11", FirmFileNames{" a b ", 1, 1}},
        {"a firm above the count", "Bay23", std::nullopt},
        {"a leading zero", "Bay01", std::nullopt},
        {"no digits", "market", std::nullopt},
        {"empty", "", std::nullopt},
        {"a line end after it", "market32\r\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseFirmFile(c.text), c.names);
    }
}

} // namespace

/*
 * Checks ParseInt32 against tokens paired with the number or the refusal they must give, and
 * against string views whose end does not fall on a NUL.
 */
#include "game/files/integer_text.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* token;
    // nullopt means the whole token is refused; "4x" does not yield 4.
    std::optional<std::int32_t> value;
};

// Range is judged by value, not by length: a long run of zeros before 1 still gives 1, while
// 2147483648, one past the maximum, is refused instead of wrapping.
TEST(ParseInt32, AcceptsOnlySignAndDecimalDigitsWithinRange)
{
    const ParseCase cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000000000000001", 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"4x", std::nullopt},
        {"1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1e3", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is no decimal digit here
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(ParseInt32(c.token), c.value);
    }
}

TEST(ParseInt32, StopsAtTheEndOfTheViewNotAtANul)
{
    EXPECT_EQ(ParseInt32(std::string_view("12", 1)), 1);
    // The length of 2 makes the NUL part of the token, where it is a character like 'x' and spoils
    // the number.
    EXPECT_EQ(ParseInt32(std::string_view("1\0", 2)), std::nullopt);
}

} // namespace

/*
 * Checks CSV text in both directions: rows are written as lines and read back to the same fields,
 * and whole texts are read with their mixed line ends and faults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/store/csv.h"

namespace {

TEST(Csv, QuotesOnlyWhatNeedsIt)
{
    struct Case {
        CsvRow fields;
        std::string line;
    };
    const Case cases[] = {
        {{"firm", "profit/loss", "-5"}, "firm,profit/loss,-5\r\n"},
        {{"a,b"}, "\"a,b\"\r\n"},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
        {{"two\r\nlines", ""}, "\"two\r\nlines\",\r\n"},
        {{"", ""}, ",\r\n"},
        {{" blank "}, " blank \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CsvLine(c.fields), c.line);
        EXPECT_EQ(ParseCsv(c.line), std::vector<CsvRow>{c.fields});
    }
}

TEST(Csv, ReadsWholeTexts)
{
    EXPECT_EQ(ParseCsv(""), std::vector<CsvRow>{});
    EXPECT_EQ(ParseCsv("a,b\nc,d"), (std::vector<CsvRow>{{"a", "b"}, {"c", "d"}}));
    // The blank line reads as a row of one empty field, and the last line end opens no further
    // row.
    EXPECT_EQ(ParseCsv("a\r\n\r\nb\r\n"), (std::vector<CsvRow>{{"a"}, {""}, {"b"}}));
    EXPECT_EQ(ParseCsv("\"open,"), std::nullopt);
}

} // namespace

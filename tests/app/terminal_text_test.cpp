// The terminal's charset as the locale names it: UTF-8 only where the locale
// that counts says so.
#include <gtest/gtest.h>

#include "app/text/terminal_text.h"

namespace {

TEST(LocaleCharset, IsUtf8WhereTheLocaleThatCountsNamesIt)
{
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        TerminalCharset charset;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, TerminalCharset::SingleBytes},
        {nullptr, nullptr, "C.UTF-8", TerminalCharset::Utf8},
        {nullptr, nullptr, "de_DE.utf8@euro", TerminalCharset::Utf8},
        {nullptr, nullptr, "en_US.UTF8", TerminalCharset::Utf8},
        {nullptr, nullptr, "C", TerminalCharset::SingleBytes},
        {nullptr, nullptr, "POSIX", TerminalCharset::SingleBytes},
        // Without a codeset the locale's own is single bytes.
        {nullptr, nullptr, "de_DE", TerminalCharset::SingleBytes},
        {nullptr, nullptr, "de_DE.ISO-8859-1", TerminalCharset::SingleBytes},
        {nullptr, nullptr, "de_DE.utf8x", TerminalCharset::SingleBytes},
        // LC_ALL over LC_CTYPE over LANG; an empty one counts as unset.
        {"C", "C.UTF-8", "C.UTF-8", TerminalCharset::SingleBytes},
        {"", "C.UTF-8", "C", TerminalCharset::Utf8},
        {"", "", "C.UTF-8", TerminalCharset::Utf8},
        {nullptr, "C", "C.UTF-8", TerminalCharset::SingleBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") + " " +
                     (c.lang ? c.lang : "-"));
        EXPECT_EQ(LocaleCharset(c.lcAll, c.lcCtype, c.lang), c.charset);
    }
}

} // namespace

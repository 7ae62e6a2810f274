/*
 * Passes a table of byte strings through TerminalText and compares each result byte for byte with
 * the text expected. The rows cover ASCII, control bytes, whole UTF-8 sequences and broken ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/text/terminal_text.h"

namespace {

using namespace std::string_literals;

struct Case {
    const char* name;
    std::string text;
    // A doubled backslash in the source is one character here, so the single byte ESC is expected
    // as four: \x1b.
    std::string printed;
};

TEST(TerminalText, ShowsEveryControlAsAVisibleEscapeAndKeepsTheRest)
{
    // The NUL row needs its s suffix, or the text would end at "a". Literals are split before "2J"
    // because a hex escape would swallow the 2. In malformed UTF-8 only bytes 0x80 to 0x9F are
    // escaped: ED A0 80 keeps ED and A0.
    const Case cases[] = {
        {"an empty text", "", ""},
        {"plain ASCII", "Market bay, round 2 ~!", "Market bay, round 2 ~!"},
        {"ESC of a title sequence and BEL", "bay\x1b]0;pwned\x07", "bay\\x1b]0;pwned\\x07"},
        {"clear the screen", "\x1b[2J", "\\x1b[2J"},
        {"NUL, first and last C0", "a\0b\x01\x1f"s, "a\\x00b\\x01\\x1f"},
        {"TAB kept", "a\tb", "a\tb"},
        {"LF and CR inside a text", "a\nb\rc\r\n", "a\\x0ab\\x0dc\\x0d\\x0a"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"space and tilde, the edges of the printable", " ~", " ~"},
        {"a raw 0x9B, the 8-bit CSI",
         "a\x9b"
         "2J",
         "a\\x9b2J"},
        {"a raw 0x80 and 0x9F", "\x80\x9f", "\\x80\\x9f"},
        {"U+009B in UTF-8",
         "a\xc2\x9b"
         "2J",
         "a\\xc2\\x9b2J"},
        {"U+0080 in UTF-8", "\xc2\x80", "\\xc2\\x80"},
        {"U+00A0 in UTF-8, the first after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"e acute in UTF-8", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"e caron in UTF-8, its second byte 0x9B", "\xc4\x9b", "\xc4\x9b"},
        {"three and four bytes in UTF-8", "\xe2\x82\xac \xf0\x9f\x8f\xa8", "\xe2\x82\xac \xf0\x9f\x8f\xa8"},
        {"a Latin-1 e acute alone", "caf\xe9", "caf\xe9"},
        {"a Latin-1 byte before a C1 byte", "\xe9\x9b", "\xe9\\x9b"},
        {"a two-byte sequence cut at the end", "bay\xc3", "bay\xc3"},
        {"a three-byte sequence cut at the end", "bay\xe2\x82", "bay\xe2\\x82"},
        {"a cut sequence before a control", "\xc3\x1b", "\xc3\\x1b"},
        {"an overlong form of ESC", "\xc0\x9b", "\xc0\\x9b"},
        {"a surrogate is no UTF-8", "\xed\xa0\x80", "\xed\xa0\\x80"},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which row failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalText(c.text), c.printed);
    }
}

} // namespace

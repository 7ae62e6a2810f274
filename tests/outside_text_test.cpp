/*
 * Checks how text from outside the program is made fit to show, by tables of input bytes and the
 * exact bytes expected. TerminalText and WindowText spell controls as visible escapes; the window
 * also escapes characters that steer the direction of text and isolates right-to-left text.
 * Isolated wraps one piece before it is put into a longer text, and WindowText then runs over the
 * whole and must keep the pairs it finds. Utf8Spelling and CodePointAt cover the reading beneath
 * this, where a byte that is no part of valid UTF-8 counts as its Latin-1 letter.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/outside_text.h"

namespace {

using namespace std::string_literals;

struct Case {
    const char* name;
    // A std::string, since a text may hold a NUL. Built from a plain literal it would end at that
    // NUL, so such a case needs the s suffix.
    std::string text;
    std::string printed;
};

// Whether a byte from 0x80 to 0x9f is a control depends on its neighbours. In c4 9b it is the
// second byte of a letter and stays; alone, or after a byte it forms no valid sequence with, it is
// escaped; c2 9b is valid but decodes to the control U+009B, so both bytes are escaped. A
// backslash is escaped too, or a typed \x1b would look the same as an escaped ESC.
TEST(TerminalText, ShowsEveryControlAsAVisibleEscapeAndKeepsTheRest)
{
    // Some literals are broken in two after a hex escape because C++ takes as many hex digits as
    // follow: \x9b and 2J written together would be read as one escape, \x9b2.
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
        {"a backslash begins no escape of its own", "C:\\bay", "C:\\x5cbay"},
        {"an escape typed as text is told from an escaped ESC", "bay\\x1b\x1b", "bay\\x5cx1b\\x1b"},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ does not end the loop, so one run can report several failing cases, and the
        // trace tells which they are.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalText(c.text, TerminalCharset::SingleBytes), c.printed);
    }
}

// The test for a control comes before the Latin-1 spelling. In ed a0 80, a surrogate and so not
// valid, ed becomes c3 ad and a0 becomes c2 a0, but 80 lies among the C1 controls and is escaped.
TEST(TerminalText, InUtf8ShowsAByteThatIsNoUtf8AsTheWindowDoes)
{
    // Controls are escaped as for single bytes; every other byte that is no
    // part of valid UTF-8 is its Latin-1 letter, as WindowText has it.
    const Case cases[] = {
        {"e acute in UTF-8 stays", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"a Latin-1 e acute alone", "caf\xe9", "caf\xc3\xa9"},
        {"a Latin-1 byte before a C1 byte", "\xe9\x9b", "\xc3\xa9\\x9b"},
        {"a two-byte sequence cut at the end", "bay\xc3", "bay\xc3\x83"},
        {"an overlong form of ESC", "\xc0\x9b", "\xc3\x80\\x9b"},
        {"a surrogate is no UTF-8", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\\x80"},
        {"ESC and a raw CSI", "\x1b[2J\x9b", "\\x1b[2J\\x9b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TerminalText(c.text, TerminalCharset::Utf8), c.printed);
    }
}

// This changes the spelling and escapes nothing: ESC passes through, and a raw 9b becomes c2 9b,
// still the control U+009B. A sequence cut short is taken byte by byte, e2 82 giving c3 a2 and c2
// 82.
TEST(Utf8Spelling, TakesEachByteThatIsNoUtf8AsItsLatin1Letter)
{
    const Case cases[] = {
        {"UTF-8 stays", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"Latin-1", "caf\xe9", "caf\xc3\xa9"},
        {"controls are kept", "a\x1b\x9b", "a\x1b\xc2\x9b"},
        {"a sequence cut short", "bay\xe2\x82", "bay\xc3\xa2\xc2\x82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8Spelling(c.text), c.printed);
    }
}

// The position counts bytes, not characters. For e2 82 ac the payload bits are 2, 02 and 2c, and
// 0x2000 + 0x80 + 0x2c is 0x20ac. Where the sequence is cut short, the first byte alone gives the
// code, 0xe2.
TEST(CodePointAt, DecodesEachLengthAndTakesAByteThatIsNoUtf8AsLatin1)
{
    const struct {
        const char* name;
        std::string text;
        char32_t code;
    } cases[] = {
        {"ASCII", "a", U'a'},
        {"two bytes", "\xc3\xa9", 0xe9},
        {"three bytes", "\xe2\x82\xac", 0x20ac},
        {"four bytes", "\xf0\x9f\x98\x80", 0x1f600},
        {"a Latin-1 byte", "\xe9x", 0xe9},
        {"a sequence cut short", "\xe2\x82", 0xe2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CodePointAt(c.text, 0), c.code);
    }
    // A character after the first, by the byte it starts at.
    EXPECT_EQ(CodePointAt("a\xe2\x82\xac", 1), char32_t{0x20ac});
}

// U+2068 and U+2069, around a text that holds a right-to-left letter.
const std::string Isolate = "\xe2\x81\xa8";
const std::string EndIsolate = "\xe2\x81\xa9";
// Hebrew "shalom" and U+202E, the right-to-left override.
const std::string Shalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";
const std::string Override = "\xe2\x80\xae";

// U+2068 and U+2069 are kept where they pair up, since Isolated puts them there; the other
// direction characters in the table are escaped. The whole text gets an isolate of its own when a
// right-to-left letter stands outside a kept pair. That is why a composed text whose name is
// already isolated is not wrapped again, while one with a bare name is.
TEST(WindowText, ShowsControlsEscapedAndIsolatesADirectionOfItsOwn)
{
    // After U+202E a display would turn "3 mrif" around to read "firm 3", so the override must
    // show as an escape. In "Zeez\xc3\xa4\x63ht" the c is written \x63 because a plain c would be
    // taken as a further digit of \xa4.
    const Case cases[] = {
        {"an empty text", "", ""},
        {"a stick's label", "FIRM2", "FIRM2"},
        {"ESC and BEL", "bay\x1b]0;x\x07", "bay\\x1b]0;x\\x07"},
        {"a line feed splits no line", "FIRM\n2\r", "FIRM\\x0a2\\x0d"},
        {"TAB kept, as the terminal keeps it", "a\tb", "a\tb"},
        {"a C1 control, raw and in UTF-8", "\x9b\xc2\x85", "\\x9b\\xc2\\x85"},
        {"the right-to-left override that turned the drive line", "FIRM2.exe" + Override + "3 mrif",
         "FIRM2.exe\\xe2\\x80\\xae3 mrif"},
        {"the isolates U+2066 to U+2069, a pair of U+2068 and U+2069 kept",
         "a\xe2\x81\xa6"
         "b\xe2\x81\xa7"
         "c\xe2\x81\xa8"
         "d\xe2\x81\xa9",
         "a\\xe2\\x81\\xa6b\\xe2\\x81\\xa7c" + Isolate + "d" + EndIsolate},
        {"a U+2068 that no U+2069 closes", "a" + Isolate + "b", "a\\xe2\\x81\\xa8b"},
        {"a U+2069 that closes nothing", "a" + EndIsolate + Isolate + "b", "a\\xe2\\x81\\xa9\\xe2\\x81\\xa8b"},
        {"a backslash", "bay\\x1b", "bay\\x5cx1b"},
        {"the embeddings and marks", "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c",
         "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad\\xe2\\x80\\x8e\\xe2\\x80\\x8f"
         "\\xd8\\x9c"},
        {"the line and paragraph separators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9",
         "a\\xe2\\x80\\xa8"
         "b\\xe2\\x80\\xa9"},
        {"a right-to-left name, isolated", Shalom, Isolate + Shalom + EndIsolate},
        {"with a number after it", Shalom + " 3", Isolate + Shalom + " 3" + EndIsolate},
        {"and an override inside it, escaped", Shalom + Override, Isolate + Shalom + "\\xe2\\x80\\xae" + EndIsolate},
        {"letters beyond ASCII, left to right", "Zeez\xc3\xa4\x63ht \xe6\xb5\xb7 \xf0\x9f\x8f\xa8",
         "Zeez\xc3\xa4\x63ht \xe6\xb5\xb7 \xf0\x9f\x8f\xa8"},
        {"a Latin-1 name typed in the window", "caf\xe9", "caf\xc3\xa9"},
        {"a sequence cut short at the end", "bay\xc3", "bay\xc3\x83"},
        {"an overlong form of ESC", "\xc0\x9b", "\xc3\x80\\x9b"},
        {"a surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\\x80"},
        {"a right-to-left name put into a composed text, isolated on its own", "market " + Isolated(Shalom) + " has 3",
         "market " + Isolate + Shalom + EndIsolate + " has 3"},
        {"two of them, each on its own", Isolated(Shalom) + " and " + Isolated(Shalom + " 2"),
         Isolate + Shalom + EndIsolate + " and " + Isolate + Shalom + " 2" + EndIsolate},
        {"an override inside one, escaped, its isolate kept", "firm 1 of " + Isolated(Shalom + Override),
         "firm 1 of " + Isolate + Shalom + "\\xe2\\x80\\xae" + EndIsolate},
        {"a name put in without its isolate: the whole is isolated", "market " + Shalom + " has 3",
         Isolate + "market " + Shalom + " has 3" + EndIsolate},
        {"a composed text put into a line, nested", "drive a: " + Isolated("firm 1 of " + Isolated(Shalom)),
         "drive a: " + Isolate + "firm 1 of " + Isolate + Shalom + EndIsolate + EndIsolate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowText(c.text), c.printed);
    }

    // A long text comes back whole, one pass over it.
    const std::string longText = std::string(100000, 'x') + Override;
    // The override is the last character, so this also shows that the end of a long text is still
    // examined.
    EXPECT_EQ(WindowText(longText), std::string(100000, 'x') + "\\xe2\\x80\\xae");

    // Isolates nested deeper than a text is ever put into another keep no
    // pair beyond the eighth: the rest show escaped, and what is kept pairs up.
    std::string deep;
    std::string shown;
    for (int i = 0; i < 10; ++i) {
        deep += Isolate;
        shown += i < 8 ? Isolate : "\\xe2\\x81\\xa8";
    }
    deep += "x";
    shown += "x";
    // Ends are matched against the isolates that were kept, not against the nesting as written:
    // the first eight ends close the eight kept, and the last two, with nothing left to close, are
    // escaped.
    for (int i = 0; i < 10; ++i) {
        deep += EndIsolate;
        shown += i < 8 ? EndIsolate : "\\xe2\\x81\\xa9";
    }
    EXPECT_EQ(WindowText(deep), shown);
    // Many isolates that never close cost one pass too.
    std::string unclosed;
    for (int i = 0; i < 20000; ++i)
        unclosed += Isolate;
    // Each isolate is three bytes and each byte is spelled with four characters, as in \xe2, which
    // makes 12 for one isolate and 240000 in all.
    EXPECT_EQ(WindowText(unclosed).size(), 20000u * 12);
}

// The whole piece goes inside the isolate, a left-to-right label before the name included. A text
// without a right-to-left letter comes back unchanged, so plain names gain no invisible
// characters.
TEST(Isolated, IsolatesOnlyAnOutsideTextThatHoldsARightToLeftLetter)
{
    const Case cases[] = {
        {"an empty text", "", ""},
        {"a stick's label", "FIRM2", "FIRM2"},
        {"letters beyond ASCII, left to right", "Zeez\xc3\xa4\x63ht", "Zeez\xc3\xa4\x63ht"},
        {"a right-to-left name", Shalom, Isolate + Shalom + EndIsolate},
        {"one with a label before it", "FIRM " + Shalom, Isolate + "FIRM " + Shalom + EndIsolate},
        // Escaping is for the whole text where it is shown.
        {"controls kept as they are", Shalom + "\x1b\n", Isolate + Shalom + "\x1b\n" + EndIsolate},
        {"no UTF-8: no letter of either direction", "\xd7", "\xd7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Isolated(c.text), c.printed);
    }
}

} // namespace

// A text from outside the program (a disk's label, a market name, a path, an
// argument, what was typed, a column's title in the record) in the form it
// may be shown: bytes in, text out, one rule for a terminal and a window.
// Every control character shows as a visible escape, so no text can steer a
// terminal or break a window's line; a window also sees no direction control
// and gets the text's direction isolated from the words around it. It adds
// no line end; the printer or the widget does. Qt-free, below every room of
// app/: app/game_text.h is the form a widget takes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// What a terminal makes of the bytes it is sent, as the locale says: one
// character a byte (the C locale, Latin-1), or UTF-8, where a byte that is no
// part of valid UTF-8 would show as a replacement mark.
enum class TerminalCharset { SingleBytes, Utf8 };

// The text with each C0 control except TAB (LF and CR included), DEL and
// each C1 control written as "\xHH" in lowercase hex, byte by byte. A C1
// control is a byte 0x80-0x9F outside any valid UTF-8 sequence, or the two
// bytes of U+0080-U+009F in UTF-8 (C2 80 to C2 9F). Every other valid UTF-8
// sequence is kept as it is; so is every other byte for single bytes, while
// for UTF-8 it is the Latin-1 character it is, in UTF-8, as a window shows it.
std::string TerminalText(std::string_view text, TerminalCharset charset);

// The text as valid UTF-8 for a window: the controls escaped as TerminalText
// escapes them; the direction controls (U+061C, U+200E, U+200F,
// U+202A-U+202E, U+2066-U+2069) and the line and paragraph separators
// (U+2028, U+2029) escaped in the same way, byte by byte, so that nothing in
// it can turn the words around it or start a new line; a byte that is no part
// of valid UTF-8 taken as the Latin-1 character it is (the window kept a
// name typed so before its names were UTF-8). A text that holds a
// right-to-left letter is put between U+2068 (first strong isolate) and
// U+2069 (pop directional isolate), so that it keeps its own direction and
// leaves the words around it in theirs; any other text is left without them,
// as it cannot move anything.
std::string WindowText(std::string_view text);

// The length of the character that starts at index: 1 for an ASCII byte, 2
// to 4 for a valid UTF-8 sequence, 0 for a byte that is no part of valid
// UTF-8 (a Latin-1 letter, a stray continuation byte, an overlong form, a
// surrogate, a sequence cut short).
std::size_t CharacterLength(std::string_view text, std::size_t index);

// The text as valid UTF-8, each byte that is no part of valid UTF-8 taken as
// the Latin-1 character it is, as WindowText shows it; nothing is escaped.
// Two spellings of one name ("caf\xe9" kept before, "caf\xc3\xa9" typed since)
// have the same one.
std::string Utf8Spelling(std::string_view text);

// How a line the program composes takes in a text from outside it (a disk's
// label, a market name, a path): a caller that shows the line in a window
// passes WindowText, which the line's own words do not need; none keeps the
// text as it is, for a caller that escapes the whole line itself.
using OutsideForm = std::function<std::string(std::string_view text)>;

// The text in the form, or as it is where there is none.
inline std::string InForm(const OutsideForm& form, std::string_view text)
{
    return form ? form(text) : std::string(text);
}

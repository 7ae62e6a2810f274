// A text from outside the program (a disk's label, a market name, a path, an
// argument, what was typed, a record's column title) in the form it may be
// shown, alone or in a composed text: one rule for a terminal and a window,
// bytes in, text out, no line end added; and the UTF-8 steps it walks by.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// What a terminal makes of the bytes it is sent, as the locale says: one
// character a byte (the C locale, Latin-1), or UTF-8, where a byte that is no
// part of valid UTF-8 would show as a replacement mark.
enum class TerminalCharset { SingleBytes, Utf8 };

// The text with each C0 control except TAB (LF and CR included), DEL, each
// C1 control and each backslash written as "\xHH" in lowercase hex, byte by
// byte, so that every backslash shown begins an escape. A C1 control is a
// byte 0x80-0x9F outside any valid UTF-8 sequence, or the two bytes of
// U+0080-U+009F in UTF-8 (C2 80 to C2 9F). Every other valid UTF-8 sequence
// is kept as it is; so is every other byte for single bytes, while for UTF-8
// it is the Latin-1 character it is, in UTF-8, as a window shows it.
std::string TerminalText(std::string_view text, TerminalCharset charset);

// The text as valid UTF-8 for a window: escaped as TerminalText escapes it;
// the direction controls (U+061C, U+200E, U+200F, U+202A-U+202E,
// U+2066-U+2069) and the line and paragraph separators (U+2028, U+2029)
// escaped in the same way, so that nothing in it can turn the words around it
// or start a new line; a byte that is no part of valid UTF-8 taken as the
// Latin-1 character it is (the window kept a name typed so before its names
// were UTF-8). Only the U+2068 and U+2069 that pair up are kept (see
// Isolated), since a pair can isolate nothing but what lies between them.
// Where a right-to-left letter is left outside every such pair, the whole
// text is put between U+2068 (first strong isolate) and U+2069 (pop
// directional isolate), so that it keeps its own direction and leaves the
// words around it in theirs.
std::string WindowText(std::string_view text);

// The length of the character that starts at index: 1 for an ASCII byte, 2
// to 4 for a valid UTF-8 sequence, 0 for a byte that is no part of valid
// UTF-8 (a Latin-1 letter, a stray continuation byte, an overlong form, a
// surrogate, a sequence cut short).
std::size_t CharacterLength(std::string_view text, std::size_t index);

// The code point of the character that starts at index: the byte's own value
// for an ASCII byte, and for one that is no part of valid UTF-8 the Latin-1
// character it is, as Utf8Spelling takes it.
char32_t CodePointAt(std::string_view text, std::size_t index);

// The text cut to at most limit bytes, never inside a UTF-8 character: a cut
// that would fall on a continuation byte moves back to where it starts.
std::string CutOnCharacter(std::string_view text, std::size_t limit);

// The text as valid UTF-8, each byte that is no part of valid UTF-8 taken as
// the Latin-1 character it is, as WindowText shows it; nothing is escaped.
// Two spellings of one name ("caf\xe9" kept before, "caf\xc3\xa9" typed since)
// have the same one.
std::string Utf8Spelling(std::string_view text);

// An outside text as it goes into a text the program composes (a question,
// an error, a line): between U+2068 and U+2069 where it holds a right-to-left
// letter, so that a window shows it in its own direction apart from the
// program's words beside it; as it is otherwise. Nothing is escaped: the
// composed text is, whole, where it is shown (TerminalText, WindowText).
std::string Isolated(std::string_view text);

// How a line the program composes takes in a text from outside it (a disk's
// label, a market name, a path): a caller that shows the line in a window as
// it is passes WindowText, which the line's own words do not need; none puts
// the text in with Isolated, for a caller that escapes the whole line itself.
using OutsideForm = std::function<std::string(std::string_view text)>;

// The text in the form, or Isolated where there is none.
inline std::string InForm(const OutsideForm& form, std::string_view text)
{
    return form ? form(text) : Isolated(text);
}

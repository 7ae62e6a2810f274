// A text from outside the program (a file, the mount table, the command line,
// what was typed) in the form it may be printed to a terminal: every control
// character shows as a visible escape, so no text can steer the terminal. It
// neither adds nor removes line ends; the printer adds its own after it.
#pragma once

#include <string>
#include <string_view>

#include <QString>

// The text with each C0 control except TAB (LF and CR included), DEL and
// each C1 control written as "\xHH" in lowercase hex, byte by byte. A C1
// control is a byte 0x80-0x9F outside any valid UTF-8 sequence, or the two
// bytes of U+0080-U+009F in UTF-8 (C2 80 to C2 9F). Every other valid UTF-8
// sequence, and every other byte, is kept as it is.
std::string TerminalText(std::string_view text);

// The same for a text held as a QString, as the local 8-bit bytes it stands for.
QString TerminalText(const QString& text);

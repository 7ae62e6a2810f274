// The one boundary between the game's bytes and Qt's QString: every text of
// app/ that goes from one to the other goes through here, never through
// QString's own conversions. The files stay the bytes they are: a name typed
// in a window is kept in UTF-8, as a UTF-8 terminal sends it; one kept before
// in Latin-1 is shown as Latin-1 (WindowText). Qt Core only; it shows,
// reads and writes nothing itself.
#pragma once

#include <string>
#include <string_view>

#include <QString>

// A text from outside (a market name, a disk's label, a path, a cell of the
// record) as a label, box, title or list shows it: WindowText made a QString.
QString ShownText(std::string_view bytes);

// A text the program made, valid UTF-8: its own words, or a line whose texts
// from outside are in the window's form already (WindowText).
QString FormedText(std::string_view text);

// What was typed or chosen in a widget as the game keeps it: UTF-8, the bytes
// a UTF-8 terminal sends for the same characters.
std::string GameBytes(const QString& text);

// A path as Qt's files, folders and file boxes take it, and a path they give
// as the system's bytes (QFile's file-name encoding).
QString PathText(std::string_view path);
std::string PathBytes(const QString& path);

// An argument of the command line for a parser that takes QStrings, and back
// to its very bytes: a byte that is no part of valid UTF-8 travels as the
// lone surrogate U+DC80-U+DCFF, so nothing is replaced on the way. Never
// shown as it is.
QString ArgumentText(std::string_view bytes);
std::string ArgumentBytes(const QString& text);

// A market's name as every text shows it: "(no name)" for a market without
// one, and whether two names are one name in two spellings. The game names a
// market in its notices, the record in its lines, titles and headings; all
// show it this one way. It reads and writes nothing.
#pragma once

#include <string>
#include <string_view>

inline std::string ShownMarketName(const std::string& name)
{
    return name.empty() ? std::string("(no name)") : name;
}

// Whether the names are the same letters: byte for byte, or once the bytes
// that are no UTF-8 are taken as Latin-1, as every text shows them, so that
// "Caf\xe9" (typed in the window before its names were UTF-8) and "Café" in
// UTF-8 are one name.
bool SpelledAlike(std::string_view one, std::string_view other);

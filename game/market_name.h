// A market's name as every text shows it: "(no name)" for a market without
// one. The game names a market in its notices, the record in its lines,
// titles and headings; all show it this one way. It reads and writes nothing.
#pragma once

#include <string>

inline std::string ShownMarketName(const std::string& name)
{
    return name.empty() ? std::string("(no name)") : name;
}

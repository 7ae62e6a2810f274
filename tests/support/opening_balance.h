// The opening balance as the game's files hold it, spelled out byte by byte
// rather than produced by the writers under test: the balance file, and the
// BALANCE section that every opening result file consists of.
#pragma once

#include <string>

// One line of 50 asterisks, as every section of a result file is framed.
inline const std::string SeparatorBytes = std::string(50, '*') + "\r\n";

inline const std::string OpeningBalanceFile =
    "5000000\r\n200000\r\n300000\r\n500000\r\n5000000\r\n0\r\n5500000\r\n5500000\r\n";

inline const std::string OpeningBalanceSection =
    SeparatorBytes + "*          BALANCE                *\r\n" + SeparatorBytes +
    "buildings 5000000\r\ncash and bank 200000\r\ndebts 300000\r\ntotal 5500000\r\n" + SeparatorBytes +
    "shares 500000\r\ndebts 5000000\r\nreserve 0\r\ntotal 5500000\r\n";

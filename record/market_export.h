// One market's figures for a spreadsheet: every command's figures.csv joined
// into one RFC 4180 table with the command's number and kind in front. It
// reads the record and writes nothing.
#pragma once

#include <string>

// The table of the market in that folder: "command", "kind", "firm" and then
// every figure column any command has, in the order first met; a figure a
// command lacks is left empty.
std::string MarketCsv(const std::string& marketFolder);

// One market's figures for a spreadsheet: every command's figures.csv joined
// into one RFC 4180 table with the command's number and kind in front. It
// reads the record and writes nothing.
#pragma once

#include <string>

class MarketRecord;

// The table of the market in that folder: "command", "kind", "firm" and then
// every figure column any command has, in the order first met; a figure a
// command lacks is left empty. Time linear in the figures read.
std::string MarketCsv(const MarketRecord& record, const std::string& marketFolder);

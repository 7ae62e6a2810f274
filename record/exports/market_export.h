// One market's figures for a spreadsheet: the figures.csv of its commands
// joined into one RFC 4180 table, each row numbered by its round (0 for the
// initialization) and given the firm's rank in that round. It reads the
// market's results (market_results.h) and writes nothing.
#pragma once

#include <optional>
#include <string>

class MarketResults;

// The table of the market from its initialization through the round given
// (through its last where none is): "round", "firm", "rank" and then every
// figure column any of those commands has, in the league table's order (the
// share, the guests, the income statement, the balance), any the program
// does not know after them in the order first met; a figure a command lacks
// is left empty, and so is the rank of a firm without a profit/loss. Rounds
// count as --round counts them. Time linear in the figures read. Throws the
// RecordFailure of figures that could not be read.
std::string MarketCsv(const MarketResults& results, std::optional<int> throughRound);

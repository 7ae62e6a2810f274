// The league table of one recorded command: per firm its guests, share, each
// revenue, profit/loss and taxes, read from the command's figures.csv; and
// its text form for the terminal. It computes no figure of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LeagueRow {
    int firm = 0;
    std::string share;  // as recorded, empty for an initialization or where it is no number
    std::optional<std::int64_t> guests;
    std::optional<std::int64_t> revenueIndividuals;
    std::optional<std::int64_t> revenueGroups;
    std::optional<std::int64_t> revenueALaCarte;
    std::optional<std::int64_t> totalRevenue;
    std::optional<std::int64_t> profitLoss;
    std::optional<std::int64_t> taxes;
};

// The column titles of the table, in order.
extern const std::vector<std::string> LeagueColumns;

class MarketRecord;

// The rows of a figures.csv by firm number, found in one pass: the columns
// are looked up once in the header. Nothing when the text is no CSV.
std::optional<std::vector<LeagueRow>> LeagueRowsFromCsv(const std::string& text);

// The rows of the command's figures.csv; nothing when it has none.
std::optional<std::vector<LeagueRow>> ReadLeagueTable(const MarketRecord& record, const std::string& commandFolder);

// A row's cells as text, in the order of LeagueColumns ("" for a missing figure).
std::vector<std::string> LeagueCells(const LeagueRow& row);

// The line above the table: "Market NAME, round N of 2026-12-16T03:43:19Z"
// ("(no name)" for a market with an empty name),
// with the error text of a command that did not finish, or "(interrupted)"
// for one that a stopped program left running.
std::string ResultsHeading(const MarketRecord& record, const std::string& commandFolder);

// The table as aligned text, best profit/loss first (ties by firm), one line
// per firm under a line of titles, every line ending in LF.
std::string LeagueTableText(std::vector<LeagueRow> rows);

// The league table of one recorded command, read from its figures.csv: per
// firm every figure, its rank by profit/loss and the columns to show them in;
// each cell as text, and the table's text form for the terminal; the heading
// above it. It computes no figure of the game's.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "record/league_columns.h"

struct LeagueRow {
    int firm = 0;
    // The place by profit/loss, shared by equal profits ("1, 2, 2, 4");
    // nothing for a firm without one. Set by RankLeague.
    std::optional<int> rank;
    std::string share; // as recorded, empty for an initialization or where it is no number
    // Every figure that is a whole number, by its column in figures.csv.
    std::map<std::string, std::int64_t> amounts;
    // The figures the charts and the text form name, as amounts holds them.
    std::optional<std::int64_t> guests;
    std::optional<std::int64_t> revenueIndividuals;
    std::optional<std::int64_t> revenueGroups;
    std::optional<std::int64_t> revenueALaCarte;
    std::optional<std::int64_t> totalRevenue;
    std::optional<std::int64_t> profitLoss;
    std::optional<std::int64_t> taxes;
};

// The table as the window and the text mode show it.
struct LeagueTable {
    std::vector<LeagueColumn> columns; // in the order shown
    std::vector<LeagueRow> rows;       // ranked
};

class MarketRecord;

// The rows of a figures.csv in its order, found in one pass: the columns are
// looked up once in the header. A row whose firm is no number is left out.
// Nothing when the text is no CSV.
std::optional<std::vector<LeagueRow>> LeagueRowsFromCsv(const std::string& text);

// The rows of the command's figures.csv; nothing when it has none.
std::optional<std::vector<LeagueRow>> ReadLeagueTable(const MarketRecord& record, const std::string& commandFolder);

// Orders the rows best profit/loss first, equal profits and firms without
// one by firm number, those without one last, and gives each its rank.
void RankLeague(std::vector<LeagueRow>& rows);

// The ranked table of a figures.csv with the columns its header names (see
// LeagueColumnsFor); nothing when the text is no CSV.
std::optional<LeagueTable> LeagueTableFromCsv(const std::string& text);
// The same of the command's figures.csv; nothing when it has none.
std::optional<LeagueTable> ReadRankedTable(const MarketRecord& record, const std::string& commandFolder);

// The row's cell in the column as text: "" for a figure it lacks; amounts and
// the rank grouped by thousands ("-1,234,567") where grouped is true; the share
// as recorded.
std::string LeagueCell(const LeagueRow& row, const std::string& key, bool grouped);
// The cell's number, for sorting; nothing for an empty cell.
std::optional<long double> LeagueCellNumber(const LeagueRow& row, const std::string& key);

// What the text form says of a table whose rows hold no figure but the firm.
inline constexpr const char* NoFiguresLine = "The record holds no figures of the firms yet.";

// The table as aligned text, in its order, one line per firm under a line of
// titles, every line ending in LF: for a round the rank, the firm, the guests,
// the share, the revenues, profit/loss and taxes; for a table without a
// profit/loss (an initialization) its own columns. A table without a figure
// besides the firms' numbers is the one line NoFiguresLine.
std::string LeagueTableText(const LeagueTable& table, bool grouped);

// The line above the table: "Market NAME, round N, 16 Dec 2026 10:05" or
// "Market NAME, initialization, 16 Dec 2026 10:05", in the local time zone
// ("(no name)" for a market with an empty name), with the error text of a
// command that did not finish, or "(interrupted)" for one that a stopped
// program left running.
std::string ResultsHeading(const MarketRecord& record, const std::string& commandFolder);

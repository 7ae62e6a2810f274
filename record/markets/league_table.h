// The league table of one recorded command, made from its figures.csv: per
// firm every figure, its rank by profit/loss and the columns to show them in;
// each cell as text, and the table's text form for the terminal. Reading the
// record and naming the command are market_results.h's; it reads no file and
// computes no figure of the game's.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/markets/league_columns.h"
#include "record/store/csv.h"

struct LeagueRow {
    int firm = 0;
    // The place by profit/loss, shared by equal profits ("1, 2, 2, 4");
    // nothing for a firm without one. Set by RankLeague.
    std::optional<int> rank;
    std::string share; // as recorded, empty for an initialization or where it is no number
    // Every figure that is a whole number, by its column in figures.csv.
    std::map<std::string, std::int64_t> amounts;

    // The figure of that column, where the row holds a whole number there.
    std::optional<std::int64_t> amount(const std::string& key) const;
    // The share as a number (see ShareValue); nothing where the row has none.
    std::optional<double> shareValue() const;
};

// The table as the window and the text mode show it.
struct LeagueTable {
    std::vector<LeagueColumn> columns; // in the order shown
    std::vector<LeagueRow> rows;       // ranked
};

// The one reading of a recorded share: the whole text as a number, which may
// be "inf" or "nan" where a file was edited by hand; nothing where the text
// is no number at all.
std::optional<double> ShareValue(std::string_view text);

// The rows of a figures.csv read into records (its header first), in the
// file's order, found in one pass: the columns are looked up once in the
// header. A row whose firm is no number is left out.
std::vector<LeagueRow> LeagueRows(const std::vector<CsvRow>& records);

// Orders the rows best profit/loss first, equal profits and firms without
// one by firm number, those without one last, and gives each its rank. The
// one ranking of the firms: every table, page and export takes it.
void RankLeague(std::vector<LeagueRow>& rows);

// The ranked table of the rows, with the columns the header names (see
// LeagueColumnsFor).
LeagueTable RankedLeagueTable(const CsvRow& header, std::vector<LeagueRow> rows);
// The same of the text of a figures.csv; nothing when the text is no CSV.
std::optional<LeagueTable> LeagueTableFromCsv(const std::string& text);

// The row's cell in the column as text: "" for a figure it lacks; amounts and
// the rank grouped by thousands ("-1,234,567") where grouped is true; the share
// as recorded.
std::string LeagueCell(const LeagueRow& row, const std::string& key, bool grouped);
// The cell's number, for sorting; nothing for an empty cell.
std::optional<long double> LeagueCellNumber(const LeagueRow& row, const std::string& key);

// What the text form says of a table whose rows hold no figure but the firm.
inline constexpr const char* NoFiguresLine = "The record holds no figures of the firms yet.";

// The table as aligned text, in its order, one line per firm under a line of
// titles, every line ending in LF: for a round the columns of TextFormColumns;
// for a table without a profit/loss (an initialization) its own columns. A
// table without a figure besides the firms' numbers is the one line
// NoFiguresLine.
std::string LeagueTableText(const LeagueTable& table, bool grouped);

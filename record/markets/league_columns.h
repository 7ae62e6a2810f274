// The columns a league table can have: the rank, the firm and every figure of
// figures.csv, each with the title the tables show above it, its place in
// the order of importance, which decides the columns shown where the
// instructor has chosen none, and whether the text form shows it. The one
// table of the columns: every table, page and export takes them from here.
// It knows no firm's figures.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

struct LeagueColumn {
    std::string key;       // its name in figures.csv; "rank" for the place by profit/loss
    std::string title;     // shown above it
    int importance = 0;    // 0 for the most important
    bool textForm = false; // one of the columns of a round's table in the terminal
};

// The keys the tables treat on their own.
inline constexpr const char* RankKey = "rank";
inline constexpr const char* FirmKey = "firm";
inline constexpr const char* ShareKey = "share percent";
inline constexpr const char* ProfitKey = "profit/loss";
// The figures the charts and the projector name besides the profit and the share.
inline constexpr const char* GuestsKey = "guests";
inline constexpr const char* TotalRevenueKey = "total revenue";

// How many columns the program does not know a table takes (of a newer
// program's figures.csv, or one made by hand): enough for any figure to come,
// few enough that a header of thousands of names cannot bury the window.
inline constexpr std::size_t MaxOtherColumns = 32;

// The columns of a table whose figures.csv has these columns: the rank where
// there is a profit/loss, the firm, then every column the program knows in the
// order of the result file (the share and the guests first, the balance
// last), then the first MaxOtherColumns others in the order given, titled by
// their names and least important of all. A column named twice counts once.
std::vector<LeagueColumn> LeagueColumnsFor(const std::vector<std::string>& names);

// The title of a column the program knows, as the tables show it ("cash and
// bank" for "assets cash and bank"); the key itself for any other.
std::string ColumnTitle(const std::string& key);

// The columns of a round's table in the terminal, whatever its figures.csv
// names: the rank, the firm, the guests, the share, the revenues, profit/loss
// and taxes, in the order of the result file.
std::vector<LeagueColumn> TextFormColumns();

// How many of a table's columns show where the instructor has chosen none:
// as many as fit the results window at its first size.
inline constexpr std::size_t DefaultShownColumns = 10;

// The columns the instructor chose to show or to hide, by key.
struct ColumnChoice {
    std::set<std::string> shown;
    std::set<std::string> hidden;

    // Notes a choice, which replaces an earlier one of that column.
    void choose(const std::string& key, bool show);
};

// Whether each column shows: the firm always, a column the instructor chose
// as chosen, any other where it is among the DefaultShownColumns most
// important columns of this table.
std::vector<bool> ShownColumns(const std::vector<LeagueColumn>& columns, const ColumnChoice& choice);

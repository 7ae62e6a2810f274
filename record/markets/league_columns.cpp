#include "record/markets/league_columns.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace {

// Every column the program knows, in the order the tables show them, with its
// importance: the result first (profit, revenue, market), then the
// subtotals, the balance and the single costs; and whether the text form
// shows it.
const LeagueColumn Known[] = {
    {RankKey, "rank", 1, true},
    {FirmKey, "firm", 0, true},
    {GuestsKey, "guests", 6, true},
    {ShareKey, "share %", 5, true},
    {"revenue on individual guests", "individuals", 14, true},
    {"revenue on groups", "groups", 15, true},
    {"revenue a la carte", "a la carte", 16, true},
    {TotalRevenueKey, "total revenue", 4, true},
    {"cost of food", "food", 25, false},
    {"wages", "wages", 24, false},
    {"cleaning", "cleaning", 26, false},
    {"laundry", "laundry", 27, false},
    {"uniforms", "uniforms", 28, false},
    {"market research", "market research", 29, false},
    {"sales reps", "sales reps", 30, false},
    {"lease cars sales reps", "lease cars", 31, false},
    {"total direct cost", "direct cost", 8, false},
    {"gross margin", "gross margin", 11, false},
    {"coverage for indirect cost", "coverage", 12, false},
    {"depreciation", "depreciation", 32, false},
    {"intrest", "interest", 33, false},
    {"administrative department", "administration", 34, false},
    {"management department", "management", 35, false},
    {"total indirect cost", "indirect cost", 9, false},
    {"result on indirect cost", "result on indirect", 13, false},
    {ProfitKey, "profit/loss", 2, true},
    {"taxes", "taxes", 7, true},
    {"profit after taxes", "profit after taxes", 3, false},
    {"assets buildings", "buildings", 20, false},
    {"assets cash and bank", "cash and bank", 10, false},
    {"assets debts", "debts (assets)", 22, false},
    {"assets total", "total assets", 18, false},
    {"liabilities shares", "shares", 23, false},
    {"liabilities debts", "debts (liabilities)", 21, false},
    {"liabilities reserve", "reserve", 17, false},
    {"liabilities total", "total liabilities", 19, false},
};

constexpr int UnknownImportance = 1000;

} // namespace

std::vector<LeagueColumn> LeagueColumnsFor(const std::vector<std::string>& names)
{
    // Sets, so that a header of many columns is looked through once.
    const std::unordered_set<std::string> named(names.begin(), names.end());
    std::unordered_set<std::string> taken;
    std::vector<LeagueColumn> columns;
    for (const LeagueColumn& column : Known) {
        // The rank is no column of the file: it is there where the profit is;
        // the firm is always there, as every row names one.
        const bool present =
            column.key == RankKey ? named.contains(ProfitKey) : column.key == FirmKey || named.contains(column.key);
        if (present)
            columns.push_back(column);
        // A file column that happens to be called "rank" is no rank.
        taken.insert(column.key);
    }
    int unknown = UnknownImportance;
    for (const std::string& name : names) {
        if (unknown - UnknownImportance == static_cast<int>(MaxOtherColumns))
            break;
        if (taken.insert(name).second)
            columns.push_back(LeagueColumn{name, name, unknown++});
    }
    return columns;
}

std::string ColumnTitle(const std::string& key)
{
    for (const LeagueColumn& column : Known) {
        if (column.key == key)
            return column.title;
    }
    return key;
}

std::vector<LeagueColumn> TextFormColumns()
{
    std::vector<LeagueColumn> columns;
    for (const LeagueColumn& column : Known) {
        if (column.textForm)
            columns.push_back(column);
    }
    return columns;
}

void ColumnChoice::choose(const std::string& key, bool show)
{
    (show ? hidden : shown).erase(key);
    (show ? shown : hidden).insert(key);
}

std::vector<bool> ShownColumns(const std::vector<LeagueColumn>& columns, const ColumnChoice& choice)
{
    std::vector<std::size_t> byImportance(columns.size());
    std::iota(byImportance.begin(), byImportance.end(), std::size_t{0});
    std::stable_sort(byImportance.begin(), byImportance.end(),
                     [&](std::size_t a, std::size_t b) { return columns[a].importance < columns[b].importance; });
    std::vector<bool> shown(columns.size(), false);
    for (std::size_t place = 0; place < byImportance.size() && place < DefaultShownColumns; ++place)
        shown[byImportance[place]] = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].key == FirmKey)
            shown[i] = true;
        else if (choice.shown.contains(columns[i].key))
            shown[i] = true;
        else if (choice.hidden.contains(columns[i].key))
            shown[i] = false;
    }
    return shown;
}

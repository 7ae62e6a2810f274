/*
 * Turns the text of a figures.csv into rows of one firm each, ranks them, and gives them back as
 * single cells, as numbers for sorting or as an aligned text table. The text goes through
 * ParsedFigures and RowsOf; RankLeague then orders the rows and sets their ranks, which RowsOf
 * leaves unset. Cells that do not parse as wanted are dropped while reading, so the functions that
 * show a row meet either a number or nothing. LeagueCell is the one source of text for the table,
 * and LeagueCellNumber mirrors its choice by key.
 */
#include "record/league_table.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "record/amount_text.h"
#include "record/command_choice.h"
#include "record/csv.h"
#include "record/local_time.h"
#include "record/market_record.h"

namespace {

// The columns of the text form of a round's table.
const std::vector<std::string> TextColumns{
    RankKey,         "guests",  ShareKey, "revenue on individual guests", "revenue on groups", "revenue a la carte",
    "total revenue", ProfitKey, "taxes",
};

// Accepts the cell only when the whole of it is one integer: "-42" gives -42, while "12 ", "+5",
// "12.5", an empty cell or a number beyond 64 bits give nothing.
std::optional<std::int64_t> Number(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be compared too: "12a" would otherwise read as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The share as recorded where it is a number, and nothing otherwise: a cell
// edited to hold text, line ends included, has no place in the table.
std::string Share(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::string();
    // The text is returned and not the parsed value, so that "12.50" keeps its last digit.
    return text;
}

// Tells a figure that is missing from one that is 0: a missing key gives nothing, which later
// becomes an empty cell.
std::optional<std::int64_t> Amount(const LeagueRow& row, const std::string& key)
{
    const auto found = row.amounts.find(key);
    if (found == row.amounts.end())
        return std::nullopt;
    return found->second;
}

// Nothing for a text without a single row as well as for one that does not parse, so callers may
// take front() of the result as the header without a check.
std::optional<std::vector<CsvRow>> ParsedFigures(const std::string& text)
{
    std::optional<std::vector<CsvRow>> csv = ParseCsv(text);
    if (!csv || csv->empty())
        return std::nullopt;
    return csv;
}

// Needs at least the header row, as ParsedFigures ensures. Rows come out in file order and without
// a rank.
std::vector<LeagueRow> RowsOf(const std::vector<CsvRow>& csv)
{
    const CsvRow& header = csv.front();
    // Each column's place, looked up once, and whether it holds an amount: a
    // header of many columns must not be looked through again for every row,
    // nor a short row for every column of it. A column named twice keeps its
    // first place.
    std::map<std::string, std::size_t> placeOf;
    std::vector<bool> amount(header.size(), false);
    for (std::size_t i = 0; i < header.size(); ++i) {
        // try_emplace leaves an entry that is there alone and says whether it added one. With the
        // header "firm,guests,guests" the second "guests" gets amount false, so its cells are
        // passed over below and the first column's value stands.
        const bool first = placeOf.try_emplace(header[i], i).second;
        amount[i] = first && header[i] != FirmKey && header[i] != ShareKey;
    }
    auto place = [&](const char* name) {
        const auto found = placeOf.find(name);
        return found == placeOf.end() ? header.size() : found->second;
    };
    const std::size_t firmColumn = place(FirmKey);
    const std::size_t shareColumn = place(ShareKey);

    std::vector<LeagueRow> rows;
    for (std::size_t r = 1; r < csv.size(); ++r) {
        const CsvRow& csvRow = csv[r];
        // A row may be shorter than the header; the cells it lacks read as empty.
        auto cell = [&](std::size_t column) { return column < csvRow.size() ? csvRow[column] : std::string(); };
        const std::optional<std::int64_t> firm = Number(cell(firmColumn));
        // The firm is parsed as 64 bits but kept as int, so the range is checked before the cast;
        // a number outside it drops the row instead of turning into another firm.
        if (!firm || *firm < INT_MIN || *firm > INT_MAX)
            continue;
        LeagueRow row;
        row.firm = static_cast<int>(*firm);
        row.share = Share(cell(shareColumn));
        // Bounded by both sizes: a short row ends early, and cells beyond the header have no name
        // to be stored under.
        for (std::size_t i = 0; i < csvRow.size() && i < header.size(); ++i) {
            if (!amount[i])
                continue;
            // An empty or non-integer cell adds no entry, so it shows as blank and not as 0.
            if (const std::optional<std::int64_t> value = Number(csvRow[i]))
                row.amounts.emplace(header[i], *value);
        }
        // These fields repeat entries of amounts under the spelling of the file's header. A column
        // renamed in the file must be renamed here too, or its field stays empty without any
        // error.
        row.guests = Amount(row, "guests");
        row.revenueIndividuals = Amount(row, "revenue on individual guests");
        row.revenueGroups = Amount(row, "revenue on groups");
        row.revenueALaCarte = Amount(row, "revenue a la carte");
        row.totalRevenue = Amount(row, "total revenue");
        row.profitLoss = Amount(row, ProfitKey);
        row.taxes = Amount(row, "taxes");
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

std::optional<std::vector<LeagueRow>> LeagueRowsFromCsv(const std::string& text)
{
    const std::optional<std::vector<CsvRow>> csv = ParsedFigures(text);
    if (!csv)
        return std::nullopt;
    return RowsOf(*csv);
}

// The rows stay in file order with no rank set; ReadRankedTable is the one that ranks.
std::optional<std::vector<LeagueRow>> ReadLeagueTable(const MarketRecord& record, const std::string& commandFolder)
{
    const std::optional<std::string> text = record.figures(commandFolder);
    if (!text)
        return std::nullopt;
    return LeagueRowsFromCsv(*text);
}

// Sorts first and then numbers the rows by position, so the ranks hold only as long as nobody
// changes a profit or adds a row afterwards.
void RankLeague(std::vector<LeagueRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const LeagueRow& a, const LeagueRow& b) {
        if (a.profitLoss.has_value() != b.profitLoss.has_value())
            return a.profitLoss.has_value();
        // Past the check above, both rows have a profit or neither has, so testing a alone is
        // enough before reading b's.
        if (a.profitLoss && *a.profitLoss != *b.profitLoss)
            return *a.profitLoss > *b.profitLoss;
        return a.firm < b.firm;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Cleared first, so that ranking the same rows again leaves no old rank on a firm without
        // a profit.
        rows[i].rank.reset();
        if (!rows[i].profitLoss)
            continue;
        // Equal profits share the place of the first of them.
        const bool tied = i > 0 && rows[i - 1].profitLoss == rows[i].profitLoss;
        // The position counts tied firms too: profits 500, 300, 300, 100 at i = 0 to 3 give 1, 2,
        // the 2 of the row before, and 4. Firms without a profit are sorted last and so shift no
        // rank.
        rows[i].rank = tied ? rows[i - 1].rank : std::optional<int>(static_cast<int>(i) + 1);
    }
}

// Parses once and takes both the columns and the rows from the result; LeagueRowsFromCsv would
// lose the header.
std::optional<LeagueTable> LeagueTableFromCsv(const std::string& text)
{
    const std::optional<std::vector<CsvRow>> csv = ParsedFigures(text);
    if (!csv)
        return std::nullopt;
    LeagueTable table;
    table.columns = LeagueColumnsFor(csv->front());
    table.rows = RowsOf(*csv);
    RankLeague(table.rows);
    return table;
}

std::optional<LeagueTable> ReadRankedTable(const MarketRecord& record, const std::string& commandFolder)
{
    const std::optional<std::string> text = record.figures(commandFolder);
    if (!text)
        return std::nullopt;
    return LeagueTableFromCsv(*text);
}

// The rank, firm and share live in their own fields, so their keys are answered before amounts is
// searched. A key unknown to the row gives an empty cell.
std::string LeagueCell(const LeagueRow& row, const std::string& key, bool grouped)
{
    if (key == RankKey)
        return row.rank ? AmountText(*row.rank, grouped) : std::string();
    if (key == FirmKey)
        return std::to_string(row.firm);
    if (key == ShareKey)
        return row.share;
    const std::optional<std::int64_t> amount = Amount(row, key);
    return amount ? AmountText(*amount, grouped) : std::string();
}

// Must treat the keys as LeagueCell does, or a column would sort by something other than what it
// shows.
std::optional<long double> LeagueCellNumber(const LeagueRow& row, const std::string& key)
{
    if (key == RankKey)
        return row.rank ? std::optional<long double>(*row.rank) : std::nullopt;
    if (key == FirmKey)
        return row.firm;
    if (key == ShareKey) {
        double share = 0;
        const auto [end, error] = std::from_chars(row.share.data(), row.share.data() + row.share.size(), share);
        if (row.share.empty() || error != std::errc())
            return std::nullopt;
        return share;
    }
    const std::optional<std::int64_t> amount = Amount(row, key);
    return amount ? std::optional<long double>(*amount) : std::nullopt;
}

std::string LeagueTableText(const LeagueTable& table, bool grouped)
{
    // Rows of bare firm numbers would read as a table of nothing.
    const auto holdsFigures = [&table](const LeagueRow& row) {
        return std::any_of(table.columns.begin(), table.columns.end(), [&row](const LeagueColumn& column) {
            return column.key != FirmKey && column.key != RankKey && !LeagueCell(row, column.key, false).empty();
        });
    };
    // Also true for a table without rows, which therefore gives the same line.
    if (std::none_of(table.rows.begin(), table.rows.end(), holdsFigures))
        return std::string(NoFiguresLine) + "\n";
    // A profit column is what marks a round here; the table then shows the fixed TextColumns
    // instead of all the columns its header names.
    const bool round = std::any_of(table.columns.begin(), table.columns.end(),
                                   [](const LeagueColumn& column) { return column.key == ProfitKey; });
    const std::vector<LeagueColumn> columns = round ? LeagueColumnsFor(TextColumns) : table.columns;
    std::vector<std::vector<std::string>> lines(1);
    for (const LeagueColumn& column : columns)
        lines.front().push_back(column.title);
    for (const LeagueRow& row : table.rows) {
        std::vector<std::string>& line = lines.emplace_back();
        for (const LeagueColumn& column : columns)
            line.push_back(LeagueCell(row, column.key, grouped));
    }
    std::vector<std::size_t> widths(columns.size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], line[i].size());
    }
    std::string text;
    for (const auto& line : lines) {
        std::string out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i > 0)
                out += "  ";
            // Padding goes in front, so cells are right-aligned and digits line up: in a column 7
            // wide, "1,234" gets two blanks. Widths count bytes.
            out += std::string(widths[i] - line[i].size(), ' ') + line[i];
        }
        // Empty cells at the end of a line leave no trailing blanks.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        text += out + "\n";
    }
    return text;
}

// Without a description neither the name nor the time is known, so only the round's number is
// shown.
std::string ResultsHeading(const MarketRecord& record, const std::string& commandFolder)
{
    const std::optional<CommandDescription> description = record.describe(commandFolder);
    const int round = RoundNumber(record, MarketFolderOf(commandFolder), commandFolder);
    if (!description)
        return "Round " + std::to_string(round) + " (interrupted)";
    const std::string name = description->marketName.empty() ? std::string("(no name)") : description->marketName;
    std::string heading = "Market " + name + ", ";
    heading += description->kind == "round" ? "round " + std::to_string(round) : std::string("initialization");
    // A time not in the record's form is shown as it is kept.
    if (!description->time.empty())
        heading += ", " + LocalRecordTime(description->time).value_or(description->time);
    if (description->interrupted())
        heading += " (interrupted)";
    if (description->status == CommandStatus::Incomplete)
        heading += " (not complete: " + description->failure + ")";
    return heading;
}

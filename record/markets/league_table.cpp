/*
 * Turns the records of a CSV text into ranked rows and shows them as cells, sortable numbers or
 * aligned text. LeagueTableFromCsv runs the whole path: ParseCsv splits the text, LeagueRows picks
 * out the firms' cells, and RankedLeagueTable adds the columns and calls RankLeague. Ranks exist
 * only after RankLeague has run, so rows straight from LeagueRows have an empty rank cell.
 * LeagueTableText takes its cells from LeagueCell, so both show a figure the same way.
 */
#include "record/markets/league_table.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "record/markets/amount_text.h"

namespace {

// The whole text must be one integer: from_chars takes no leading blank or plus sign, and its end
// must reach the end of the text. "-12" gives -12, while "", "+12", "12 " and "1.5" give nothing,
// as does a value too large for 64 bits.
std::optional<std::int64_t> Number(const std::string& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The share as recorded where it is a number, and nothing otherwise: a cell
// edited to hold text, line ends included, has no place in the table.
std::string Share(const std::string& text)
{
    // The text itself is kept, not the parsed number, so "12.50" stays "12.50" instead of being
    // formatted anew.
    return ShareValue(text) ? text : std::string();
}

} // namespace

std::optional<std::int64_t> LeagueRow::amount(const std::string& key) const
{
    const auto found = amounts.find(key);
    if (found == amounts.end())
        return std::nullopt;
    return found->second;
}

std::optional<double> LeagueRow::shareValue() const
{
    return ShareValue(share);
}

// from_chars ignores the locale, so the decimal sign is a point everywhere: "12.5" is a number,
// while "12,5" and "12.5%" stop short of the end and give nothing.
std::optional<double> ShareValue(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::vector<LeagueRow> LeagueRows(const std::vector<CsvRow>& records)
{
    if (records.empty())
        return {};
    const CsvRow& header = records.front();
    // Each column's place, looked up once, and whether it holds an amount: a
    // header of many columns must not be looked through again for every row,
    // nor a short row for every column of it. A column named twice keeps its
    // first place.
    std::map<std::string, std::size_t> placeOf;
    std::vector<bool> amount(header.size(), false);
    for (std::size_t i = 0; i < header.size(); ++i) {
        // try_emplace leaves an existing entry alone and reports false, which marks a repeated
        // name. The header "firm, guests, guests" gives the amounts false, true, false, so only
        // the first guests column is read.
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
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRow& record = records[r];
        // A row may be shorter than the header; a cell beyond its end reads as empty text.
        auto cell = [&](std::size_t column) { return column < record.size() ? record[column] : std::string(); };
        const std::optional<std::int64_t> firm = Number(cell(firmColumn));
        // The range is checked before the cast to int below, which would otherwise turn a large
        // number into some other firm's.
        if (!firm || *firm < INT_MIN || *firm > INT_MAX)
            continue;
        LeagueRow row;
        row.firm = static_cast<int>(*firm);
        row.share = Share(cell(shareColumn));
        // Bounded by both sizes: a short row simply ends early, and cells beyond the header have
        // no name to be stored under.
        for (std::size_t i = 0; i < record.size() && i < header.size(); ++i) {
            if (!amount[i])
                continue;
            // A cell that is no whole number gets no entry, so amount() tells a missing figure
            // from a recorded 0.
            if (const std::optional<std::int64_t> value = Number(record[i]))
                row.amounts.emplace(header[i], *value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void RankLeague(std::vector<LeagueRow>& rows)
{
    // Each row's profit looked up once, not at every comparison.
    std::vector<std::pair<std::optional<std::int64_t>, LeagueRow>> byProfit;
    byProfit.reserve(rows.size());
    // std::move is only a cast here: the profit is already looked up when emplace_back moves the
    // row into the pair.
    for (LeagueRow& row : rows)
        byProfit.emplace_back(row.amount(ProfitKey), std::move(row));
    // Three keys in turn: rows with a profit before those without, then the higher profit, then
    // the lower firm number. Where all three are equal, the stable sort keeps the rows' earlier
    // order.
    std::stable_sort(byProfit.begin(), byProfit.end(), [](const auto& a, const auto& b) {
        if (a.first.has_value() != b.first.has_value())
            return a.first.has_value();
        if (a.first && *a.first != *b.first)
            return *a.first > *b.first;
        return a.second.firm < b.second.firm;
    });
    for (std::size_t i = 0; i < byProfit.size(); ++i) {
        LeagueRow& row = byProfit[i].second;
        // Rows that were ranked before may come in again, and one without a profit must not keep
        // its old place.
        row.rank.reset();
        if (byProfit[i].first) {
            // Equal profits share the place of the first of them.
            const bool tied = i > 0 && byProfit[i - 1].first == byProfit[i].first;
            // Profits of 500, 300, 300 and 100 give 1, 2, 2, 4: the third row copies its
            // neighbour's 2, the fourth takes its index 3 plus 1. The neighbour has already been
            // moved into rows, but moving an optional int leaves its value in place, so it can
            // still be read.
            row.rank = tied ? byProfit[i - 1].second.rank : std::optional<int>(static_cast<int>(i) + 1);
        }
        rows[i] = std::move(row);
    }
}

LeagueTable RankedLeagueTable(const CsvRow& header, std::vector<LeagueRow> rows)
{
    LeagueTable table{LeagueColumnsFor(header), std::move(rows)};
    RankLeague(table.rows);
    return table;
}

std::optional<LeagueTable> LeagueTableFromCsv(const std::string& text)
{
    const std::optional<std::vector<CsvRow>> records = ParseCsv(text);
    // A text with a header alone passes: it gives a table with columns and no rows.
    if (!records || records->empty())
        return std::nullopt;
    return RankedLeagueTable(records->front(), LeagueRows(*records));
}

std::string LeagueCell(const LeagueRow& row, const std::string& key, bool grouped)
{
    if (key == RankKey)
        return row.rank ? AmountText(*row.rank, grouped) : std::string();
    // The firm is a name rather than an amount, so it is never grouped, whatever the caller asks
    // for.
    if (key == FirmKey)
        return std::to_string(row.firm);
    if (key == ShareKey)
        return row.share;
    const std::optional<std::int64_t> amount = row.amount(key);
    return amount ? AmountText(*amount, grouped) : std::string();
}

// Takes the keys in the same order as LeagueCell; a special key added to one needs its case in the
// other, or sorting and display part ways. One number type serves both whole amounts and
// fractional shares.
std::optional<long double> LeagueCellNumber(const LeagueRow& row, const std::string& key)
{
    if (key == RankKey)
        return row.rank ? std::optional<long double>(*row.rank) : std::nullopt;
    if (key == FirmKey)
        return row.firm;
    if (key == ShareKey) {
        const std::optional<double> share = row.shareValue();
        return share ? std::optional<long double>(*share) : std::nullopt;
    }
    const std::optional<std::int64_t> amount = row.amount(key);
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
    // none_of is true of an empty range, so a table without rows gives this line too.
    if (std::none_of(table.rows.begin(), table.rows.end(), holdsFigures))
        return std::string(NoFiguresLine) + "\n";
    const bool round = std::any_of(table.columns.begin(), table.columns.end(),
                                   [](const LeagueColumn& column) { return column.key == ProfitKey; });
    // The fixed columns of a round may include some its CSV lacks; LeagueCell leaves those cells
    // empty.
    const std::vector<LeagueColumn> columns = round ? TextFormColumns() : table.columns;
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
            // Pads on the left, so the digits line up at the right: in a column 5 wide, "42" gets
            // three blanks before it.
            out += std::string(widths[i] - line[i].size(), ' ') + line[i];
        }
        // Empty cells at the end of a line leave no trailing blanks.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        text += out + "\n";
    }
    return text;
}

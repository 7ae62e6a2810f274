#include "record/league_table.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "record/csv.h"
#include "record/market_record.h"

const std::vector<std::string> LeagueColumns{
    "firm", "guests", "share %", "individuals", "groups", "a la carte", "total revenue", "profit/loss", "taxes",
};

namespace {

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
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::string();
    return text;
}

std::string Text(const std::optional<std::int64_t>& value)
{
    return value ? std::to_string(*value) : std::string();
}

} // namespace

std::optional<std::vector<LeagueRow>> LeagueRowsFromCsv(const std::string& text)
{
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(text);
    if (!csv || csv->empty())
        return std::nullopt;
    const CsvRow& header = csv->front();
    // Each column's place, looked up once: a header of many columns must not
    // be searched again for every row.
    auto column = [&](const std::string& name) -> std::optional<std::size_t> {
        const auto found = std::find(header.begin(), header.end(), name);
        if (found == header.end())
            return std::nullopt;
        return static_cast<std::size_t>(found - header.begin());
    };
    const std::optional<std::size_t> firmColumn = column("firm");
    const std::optional<std::size_t> shareColumn = column("share percent");
    const std::optional<std::size_t> guestsColumn = column("guests");
    const std::optional<std::size_t> individualsColumn = column("revenue on individual guests");
    const std::optional<std::size_t> groupsColumn = column("revenue on groups");
    const std::optional<std::size_t> aLaCarteColumn = column("revenue a la carte");
    const std::optional<std::size_t> totalColumn = column("total revenue");
    const std::optional<std::size_t> profitColumn = column("profit/loss");
    const std::optional<std::size_t> taxesColumn = column("taxes");

    std::vector<LeagueRow> rows;
    for (std::size_t i = 1; i < csv->size(); ++i) {
        const CsvRow& csvRow = (*csv)[i];
        auto cell = [&](const std::optional<std::size_t>& index) -> std::string {
            return index && *index < csvRow.size() ? csvRow[*index] : std::string();
        };
        const std::optional<std::int64_t> firm = Number(cell(firmColumn));
        if (!firm || *firm < INT_MIN || *firm > INT_MAX)
            continue;
        LeagueRow row;
        row.firm = static_cast<int>(*firm);
        row.share = Share(cell(shareColumn));
        row.guests = Number(cell(guestsColumn));
        row.revenueIndividuals = Number(cell(individualsColumn));
        row.revenueGroups = Number(cell(groupsColumn));
        row.revenueALaCarte = Number(cell(aLaCarteColumn));
        row.totalRevenue = Number(cell(totalColumn));
        row.profitLoss = Number(cell(profitColumn));
        row.taxes = Number(cell(taxesColumn));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<std::vector<LeagueRow>> ReadLeagueTable(const MarketRecord& record, const std::string& commandFolder)
{
    const std::optional<std::string> text = record.figures(commandFolder);
    if (!text)
        return std::nullopt;
    return LeagueRowsFromCsv(*text);
}

std::vector<std::string> LeagueCells(const LeagueRow& row)
{
    return {std::to_string(row.firm),     Text(row.guests),        row.share,
            Text(row.revenueIndividuals), Text(row.revenueGroups), Text(row.revenueALaCarte),
            Text(row.totalRevenue),       Text(row.profitLoss),    Text(row.taxes)};
}

std::string LeagueTableText(std::vector<LeagueRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const LeagueRow& a, const LeagueRow& b) {
        const std::int64_t left = a.profitLoss.value_or(INT64_MIN);
        const std::int64_t right = b.profitLoss.value_or(INT64_MIN);
        if (left != right)
            return left > right;
        return a.firm < b.firm;
    });
    std::vector<std::vector<std::string>> lines{LeagueColumns};
    for (const LeagueRow& row : rows)
        lines.push_back(LeagueCells(row));
    std::vector<std::size_t> widths(LeagueColumns.size(), 0);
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
            out += std::string(widths[i] - line[i].size(), ' ') + line[i];
        }
        // Empty cells at the end of a line leave no trailing blanks.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        text += out + "\n";
    }
    return text;
}

std::string ResultsHeading(const MarketRecord& record, const std::string& commandFolder)
{
    const std::optional<CommandDescription> description = record.describe(commandFolder);
    const std::size_t slash = commandFolder.rfind('/');
    const std::string marketFolder = slash == std::string::npos ? std::string() : commandFolder.substr(0, slash);
    int round = 0;
    for (const CommandEntry& command : record.commands(marketFolder)) {
        if (command.kind == "round")
            ++round;
        if (command.folder == commandFolder)
            break;
    }
    if (!description)
        return "Round " + std::to_string(round) + " (interrupted)";
    const std::string name = description->marketName.empty() ? std::string("(no name)") : description->marketName;
    std::string heading = "Market " + name + ", ";
    heading += description->kind == "round" ? "round " + std::to_string(round) : std::string("initialization");
    heading += " of " + description->time;
    if (description->interrupted())
        heading += " (interrupted)";
    if (description->status == CommandStatus::Incomplete)
        heading += " (not complete: " + description->failure + ")";
    return heading;
}

#include "record/league_table.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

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

std::string Text(const std::optional<std::int64_t>& value)
{
    return value ? std::to_string(*value) : std::string();
}

} // namespace

std::optional<std::vector<LeagueRow>> ReadLeagueTable(const std::string& commandFolder)
{
    std::ifstream stream(std::filesystem::path(commandFolder) / MarketRecord::FiguresName, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    const std::optional<std::vector<CsvRow>> csv = ParseCsv(text.str());
    if (!csv || csv->empty())
        return std::nullopt;
    const CsvRow& header = csv->front();
    auto cell = [&](const CsvRow& row, const std::string& name) -> std::string {
        const auto found = std::find(header.begin(), header.end(), name);
        const auto index = static_cast<std::size_t>(found - header.begin());
        return found == header.end() || index >= row.size() ? std::string() : row[index];
    };

    std::vector<LeagueRow> rows;
    for (std::size_t i = 1; i < csv->size(); ++i) {
        const CsvRow& csvRow = (*csv)[i];
        const std::optional<std::int64_t> firm = Number(cell(csvRow, "firm"));
        if (!firm)
            continue;
        LeagueRow row;
        row.firm = static_cast<int>(*firm);
        row.share = cell(csvRow, "share percent");
        row.guests = Number(cell(csvRow, "guests"));
        row.revenueIndividuals = Number(cell(csvRow, "revenue on individual guests"));
        row.revenueGroups = Number(cell(csvRow, "revenue on groups"));
        row.revenueALaCarte = Number(cell(csvRow, "revenue a la carte"));
        row.totalRevenue = Number(cell(csvRow, "total revenue"));
        row.profitLoss = Number(cell(csvRow, "profit/loss"));
        row.taxes = Number(cell(csvRow, "taxes"));
        rows.push_back(std::move(row));
    }
    return rows;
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

std::string ResultsHeading(const std::string& commandFolder)
{
    const std::optional<CommandDescription> description = MarketRecord::describe(commandFolder);
    const std::filesystem::path folder(commandFolder);
    int round = 0;
    for (const CommandEntry& command : MarketRecord::commands(folder.parent_path().string())) {
        if (command.kind == "round")
            ++round;
        if (std::filesystem::path(command.folder).filename() == folder.filename())
            break;
    }
    if (!description)
        return "Round " + std::to_string(round) + " (not complete)";
    std::string heading = "Market " + description->marketName + ", ";
    heading += description->kind == "round" ? "round " + std::to_string(round) : std::string("initialization");
    heading += " of " + description->time;
    if (!description->complete)
        heading += " (not complete: " + description->failure + ")";
    return heading;
}

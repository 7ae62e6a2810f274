/*
 * Joins the figures of a market's commands into one CSV in two passes. The first parses each
 * command's figures and gives a column its place in the common header when its name is first met.
 * The second writes the rows by those places, which must wait until the last command has been
 * read, as it may still add columns.
 */
#include "record/market_export.h"

#include <unordered_map>
#include <vector>

#include "record/csv.h"
#include "record/market_record.h"

std::string MarketCsv(const MarketRecord& record, const std::string& marketFolder)
{
    struct Table {
        // Points into the commands vector, which must stay alive and unchanged while tables is
        // used.
        const CommandEntry* command;
        std::vector<CsvRow> rows;
        std::vector<std::size_t> columns;  // the place of each of this table's columns in the whole
    };
    const std::vector<CommandEntry> commands = record.commands(marketFolder);
    std::vector<Table> tables;
    std::vector<std::string> columns;
    std::unordered_map<std::string, std::size_t> placeOf;
    for (const CommandEntry& command : commands) {
        const std::optional<std::string> text = record.figures(command.folder);
        if (!text)
            continue;
        std::optional<std::vector<CsvRow>> rows = ParseCsv(*text);
        if (!rows || rows->empty())
            continue;
        Table table{&command, std::move(*rows), {}};
        const CsvRow& names = table.rows.front();
        for (std::size_t i = 1; i < names.size(); ++i) {
            // Headers "firm,guests,taxes" and then "firm,taxes,cash" give the places 0, 1 and then
            // 1, 2.
            const auto [found, added] = placeOf.try_emplace(names[i], columns.size());
            if (added)
                columns.push_back(names[i]);
            table.columns.push_back(found->second);
        }
        tables.push_back(std::move(table));
    }

    CsvRow header{"command", "kind", "firm"};
    header.insert(header.end(), columns.begin(), columns.end());
    std::string csv = CsvLine(header);
    for (const Table& table : tables) {
        for (std::size_t r = 1; r < table.rows.size(); ++r) {
            const CsvRow& row = table.rows[r];
            CsvRow out(header.size());
            out[0] = std::to_string(table.command->number);
            out[1] = table.command->kind;
            out[2] = row.empty() ? std::string() : row[0];
            // A column named twice in one header keeps its first value.
            for (std::size_t i = table.columns.size(); i-- > 0;) {
                // The shift by one skips the firm's cell; cells a short row lacks stay empty.
                if (i + 1 < row.size())
                    out[3 + table.columns[i]] = row[i + 1];
            }
            csv += CsvLine(out);
        }
    }
    return csv;
}

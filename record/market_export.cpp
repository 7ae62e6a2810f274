#include "record/market_export.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "record/csv.h"
#include "record/market_record.h"

std::string MarketCsv(const std::string& marketFolder)
{
    struct Table {
        const CommandEntry* command;
        std::vector<CsvRow> rows;
    };
    const std::vector<CommandEntry> commands = MarketRecord::commands(marketFolder);
    std::vector<Table> tables;
    std::vector<std::string> columns;
    for (const CommandEntry& command : commands) {
        std::ifstream stream(std::filesystem::path(command.folder) / MarketRecord::FiguresName, std::ios::binary);
        if (!stream)
            continue;
        std::ostringstream text;
        text << stream.rdbuf();
        std::optional<std::vector<CsvRow>> rows = ParseCsv(text.str());
        if (!rows || rows->empty())
            continue;
        for (std::size_t i = 1; i < rows->front().size(); ++i) {
            if (std::find(columns.begin(), columns.end(), rows->front()[i]) == columns.end())
                columns.push_back(rows->front()[i]);
        }
        tables.push_back(Table{&command, std::move(*rows)});
    }

    CsvRow header{"command", "kind", "firm"};
    header.insert(header.end(), columns.begin(), columns.end());
    std::string csv = CsvLine(header);
    for (const Table& table : tables) {
        const CsvRow& names = table.rows.front();
        for (std::size_t r = 1; r < table.rows.size(); ++r) {
            const CsvRow& row = table.rows[r];
            CsvRow out{std::to_string(table.command->number), table.command->kind, row.empty() ? "" : row[0]};
            for (const std::string& column : columns) {
                const auto found = std::find(names.begin(), names.end(), column);
                const auto index = static_cast<std::size_t>(found - names.begin());
                out.push_back(found == names.end() || index >= row.size() ? std::string() : row[index]);
            }
            csv += CsvLine(out);
        }
    }
    return csv;
}

#include "record/exports/market_export.h"

#include <charconv>
#include <map>
#include <unordered_map>
#include <vector>

#include "record/markets/league_columns.h"
#include "record/markets/league_table.h"
#include "record/markets/market_results.h"
#include "record/store/csv.h"

namespace {

// The rank of each firm of the command's figures, by firm number.
std::map<int, int> RanksOf(const LeagueTable& table)
{
    std::map<int, int> ranks;
    for (const LeagueRow& row : table.rows) {
        if (row.rank)
            ranks.try_emplace(row.firm, *row.rank);
    }
    return ranks;
}

std::string RankText(const std::map<int, int>& ranks, const std::string& firm)
{
    int number = 0;
    const auto [end, error] = std::from_chars(firm.data(), firm.data() + firm.size(), number);
    if (firm.empty() || error != std::errc() || end != firm.data() + firm.size())
        return std::string();
    const auto found = ranks.find(number);
    return found == ranks.end() ? std::string() : std::to_string(found->second);
}

} // namespace

std::string MarketCsv(const MarketResults& results, std::optional<int> throughRound)
{
    struct Table {
        int round = 0;
        const std::vector<CsvRow>* rows = nullptr;
        std::vector<std::size_t> columns; // the place of each of this table's columns in the whole
        std::map<int, int> ranks;
    };
    std::vector<Table> tables;
    std::vector<std::string> columns;
    std::unordered_map<std::string, std::size_t> placeOf;
    for (const MarketCommand* command : results.through(throughRound)) {
        const CommandFigures* figures = command->figures();
        if (!figures)
            continue;
        Table table{command->round(), &figures->records, {}, RanksOf(figures->table)};
        const CsvRow& names = figures->records.front();
        for (std::size_t i = 1; i < names.size(); ++i) {
            const auto [found, added] = placeOf.try_emplace(names[i], columns.size());
            if (added)
                columns.push_back(names[i]);
            table.columns.push_back(found->second);
        }
        tables.push_back(std::move(table));
    }

    // The figures in the order of the result file, as the league table has
    // them, whichever command named them first.
    std::vector<std::string> ordered;
    std::unordered_map<std::string, std::size_t> orderedPlace;
    for (const LeagueColumn& column : LeagueColumnsFor(columns)) {
        const bool figure = column.key != RankKey && column.key != FirmKey;
        if (figure && orderedPlace.try_emplace(column.key, ordered.size()).second)
            ordered.push_back(column.key);
    }
    // A figure column of a hand-made file called "rank" or "firm" keeps its
    // place after the others.
    for (const std::string& name : columns) {
        if (orderedPlace.try_emplace(name, ordered.size()).second)
            ordered.push_back(name);
    }
    std::vector<std::size_t> moved(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        moved[i] = orderedPlace.at(columns[i]);

    CsvRow header{"round", "firm", "rank"};
    constexpr std::size_t Figures = 3;
    header.insert(header.end(), ordered.begin(), ordered.end());
    std::string csv = CsvLine(header);
    for (const Table& table : tables) {
        for (std::size_t r = 1; r < table.rows->size(); ++r) {
            const CsvRow& row = (*table.rows)[r];
            CsvRow out(header.size());
            out[0] = std::to_string(table.round);
            out[1] = row.empty() ? std::string() : row[0];
            out[2] = RankText(table.ranks, out[1]);
            // A column named twice in one header keeps its first value.
            for (std::size_t i = table.columns.size(); i-- > 0;) {
                if (i + 1 < row.size())
                    out[Figures + moved[table.columns[i]]] = row[i + 1];
            }
            csv += CsvLine(out);
        }
    }
    return csv;
}

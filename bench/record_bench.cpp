// How the time of --results --console grows with the figures.csv it reads:
// the same steps as the program (the market and its last round chosen, the
// figures read and ranked, the heading and the table made) over a record
// whose figures.csv is half the size the record reads, then all of it, in two
// shapes an attacker would choose: many rows, and a header of many columns.
// The target: the time at the full size at most 2.5 times the time at half
// of it (linear, with room for noise); see the "Big O" lines, and compare the
// two sizes of each shape.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "game/files/posix_file_system.h"
#include "record/markets/command_choice.h"
#include "record/markets/league_table.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "record/store/record_limits.h"
#include "tests/support/scratch_directory.h"

namespace {

// The header the program writes for a round, and one row of figures.
const std::string RoundHeader =
    "firm,share percent,guests,revenue on individual guests,revenue on groups,revenue a la carte,total revenue,"
    "cost of food,profit/loss,taxes\r\n";

// Rows of a round up to the size: a header as the program writes it, then
// firm after firm.
std::string ManyRows(std::size_t size)
{
    std::string csv = RoundHeader;
    for (int firm = 1; csv.size() + 64 < size; ++firm)
        csv += std::to_string(firm) + ",12.5,2722,38264,36144,4908,79316,1," + std::to_string(firm * 7919 % 300000) +
               ",43623\r\n";
    return csv;
}

// A header of as many columns as fit in half the size, then rows of one cell
// each: every row once looked up every column in the whole header.
std::string ManyColumns(std::size_t size)
{
    std::string csv = "firm";
    for (int column = 0; csv.size() < size / 2; ++column)
        csv += ",c" + std::to_string(column);
    csv += ",profit/loss\r\n";
    for (int firm = 1; csv.size() + 16 < size; ++firm)
        csv += std::to_string(firm) + "\r\n";
    return csv;
}

// A record of one market whose one round holds the figures.
class RecordOfOneRound {
public:
    explicit RecordOfOneRound(const std::string& figures)
    {
        const std::string market = scratch.file("record/20261216-034319-bay");
        std::filesystem::create_directories(market + "/01-round");
        WriteFileBytes(market + "/market.txt", "bay\n2026-12-16T03:43:19.000000000Z\nsequence 1\n");
        WriteFileBytes(market + "/01-round/command.txt",
                       "command round\nmarket bay\ntime 2026-12-16T03:43:19Z\nstatus complete\n");
        WriteFileBytes(market + "/01-round/figures.csv", figures);
    }

    // What --results --console prints.
    std::string results() const
    {
        const MarketRecord record(posix, scratch.file("record"));
        const MarketResults results(record, ChooseRecordedMarket(record, std::nullopt));
        const MarketCommand& command = *ChooseResultsCommand(results, std::nullopt).command;
        return results.heading(command) + "\n" + LeagueTableText(command.figures()->table, false);
    }

private:
    ScratchDirectory scratch;
    mutable PosixFileSystem posix;
};

template <std::string (*Shape)(std::size_t)>
void BM_ResultsOfFiguresAtSize(benchmark::State& run)
{
    const auto size = static_cast<std::size_t>(run.range(0));
    const RecordOfOneRound record(Shape(size));
    for (auto _ : run)
        benchmark::DoNotOptimize(record.results());
    run.SetComplexityN(run.range(0));
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) * run.range(0));
}

constexpr auto Full = static_cast<std::int64_t>(RecordLimit::FiguresBytes);

BENCHMARK_TEMPLATE(BM_ResultsOfFiguresAtSize, ManyRows)
    ->Arg(Full / 4)
    ->Arg(Full / 2)
    ->Arg(Full)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ResultsOfFiguresAtSize, ManyColumns)
    ->Arg(Full / 4)
    ->Arg(Full / 2)
    ->Arg(Full)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

} // namespace

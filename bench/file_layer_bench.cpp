// How long the file layer takes to format and write one round's result file
// (about 5 KB in 150 lines: sections framed by separators, captions with
// amounts, a few reals and fixed-point figures), in memory and on the real
// file system with its fsyncs. Compare before and after changes to the layer.
#include <benchmark/benchmark.h>

#include "game/files/memory_file_system.h"
#include "game/files/posix_file_system.h"
#include "game/files/value_forms.h"
#include "game/report_lines.h"
#include "game/state.h"
#include "tests/support/scratch_directory.h"

namespace {

// Writes a result file shaped like a round's: three sections of about 45
// lines each, and returns nothing; failures raise as in the game.
void WriteRoundResultFile(GameState& state)
{
    state.resultFile.CreateForWriting("a:resultfile1");
    state.files.CheckIo();
    const char* sections[] = {"INCOME STATEMENT", "BALANCE", "MARKET RESEARCH STUDIES"};
    std::int32_t amount = 123456;
    for (const char* title : sections) {
        SeparatorLine(state);
        WriteTextLine(state, title);
        SeparatorLine(state);
        for (int line = 1; line <= 44; ++line) {
            amount = amount * 7 % 9999991 - 4000000;
            if (line % 11 == 0) {
                state.resultFile.WriteText("industry demand ");
                state.resultFile.WriteReal(amount * 1.25);
                state.resultFile.EndLine();
                state.files.CheckIo();
                continue;
            }
            if (line % 7 == 0) {
                state.resultFile.WriteText("guests per employee ");
                state.resultFile.WriteFixed(amount / 1000.0, 2, 2);
                state.resultFile.EndLine();
                state.files.CheckIo();
                continue;
            }
            WriteAmountLine(state, "revenue individuals ", amount);
        }
    }
    SeparatorLine(state);
    state.resultFile.Close();
    state.files.CheckIo();
}

void BM_ResultFileInMemory(benchmark::State& run)
{
    MemoryFileSystem system;
    system.addDirectory("disk");
    GameState state(system, "disk");
    for (auto _ : run)
        WriteRoundResultFile(state);
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) *
                          static_cast<std::int64_t>(system.file("disk/resultfile1")->size()));
}
BENCHMARK(BM_ResultFileInMemory);

// Dominated by the two fsyncs of Close, which is the point: they are the price
// of a file that is on the disk before the next notice.
void BM_ResultFileOnDisk(benchmark::State& run)
{
    ScratchDirectory scratch;
    PosixFileSystem system;
    GameState state(system, scratch.path());
    for (auto _ : run)
        WriteRoundResultFile(state);
    run.SetBytesProcessed(static_cast<std::int64_t>(run.iterations()) *
                          static_cast<std::int64_t>(ReadFileBytes(scratch.file("resultfile1")).size()));
}
BENCHMARK(BM_ResultFileOnDisk)->Unit(benchmark::kMicrosecond);

void BM_FormatReal(benchmark::State& run)
{
    double value = 4523;
    for (auto _ : run) {
        benchmark::DoNotOptimize(FormatReal(value));
        value += 1.5;
    }
}
BENCHMARK(BM_FormatReal);

void BM_FormatFixed(benchmark::State& run)
{
    double value = 0.29;
    for (auto _ : run) {
        benchmark::DoNotOptimize(FormatFixed(value, 2, 2));
        value += 0.01;
    }
}
BENCHMARK(BM_FormatFixed);

} // namespace

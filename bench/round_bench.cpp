// One whole round of a full market, 10 firms, with every notice dismissed at
// once and every file kept in memory: what the round itself costs, without
// the operator and without the disk. The target is under 100 microseconds of
// CPU per round.
#include <benchmark/benchmark.h>

#include <string>

#include "game/operator.h"
#include "game/state.h"
#include "round/round_driver.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/memory_file_system.h"
#include "tests/support/opening_balance.h"

namespace {

// An operator who dismisses every notice at once and never types anything.
class ImpatientOperator final : public Operator {
public:
    void ShowNotice(const std::string&) override {}
    std::string AskText(const std::string&, const std::string&, const std::string& defaultText) override
    {
        return defaultText;
    }
    DiskWaitEnd WaitForDisk(const std::string&, bool, const std::function<bool()>&) override
    {
        return DiskWaitEnd::Cancelled;
    }
    std::optional<std::size_t> ChooseDisk(const std::string&, const std::vector<DiskOption>&) override
    {
        return std::nullopt;
    }
};

void BM_RoundOfTenFirms(benchmark::State& bench)
{
    MemoryFileSystem fileSystem;
    fileSystem.addDirectory("disk");
    fileSystem.setFile("disk/parameters", "market\r\n10\r\n");
    fileSystem.setFile("balancefile", OpeningBalanceFile);
    GameState state(fileSystem, "disk");
    ImpatientOperator op;
    FixedSeedRandom random(1987);

    for (auto _ : bench)
        ReadStudentsDisks(state, op, random);

    // A round that wrote nothing would measure nothing.
    const std::optional<std::string> last = fileSystem.file("disk/resultfile10");
    if (!last || last->size() < 4000)
        bench.SkipWithError("the round did not write its result files");
    bench.counters["resultfile10 bytes"] = last ? static_cast<double>(last->size()) : 0;
}

BENCHMARK(BM_RoundOfTenFirms)->Unit(benchmark::kMicrosecond);

} // namespace

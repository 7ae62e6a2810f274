// One whole round of a full market, 10 firms, with every notice dismissed at
// once and every file kept in memory: what the round itself costs, without
// the operator and without the disk. The target is under 100 microseconds of
// CPU per round. round_bench runs it with the form of the extended reals that
// the build chose, round_bench_software with the software form (MPFR); both
// also run the real arithmetic of one such round in each form side by side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/files/memory_file_system.h"
#include "game/silent_operator.h"
#include "game/state.h"
#include "round/extended_arithmetic.h"
#include "round/extended_formulas.h"
#include "round/mpfr_extended.h"
#include "round/round_driver.h"
#include "round/x87_extended.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/opening_balance.h"

namespace {

void BM_RoundOfTenFirms(benchmark::State& bench)
{
    MemoryFileSystem fileSystem;
    fileSystem.addDirectory("disk");
    fileSystem.setFile("disk/parameters", "market\r\n10\r\n");
    fileSystem.setFile("balancefile", OpeningBalanceFile);
    GameState state(fileSystem, "disk");
    // Every notice dismissed at once, nothing ever typed.
    SilentOperator op;
    FixedSeedRandom random(1987);

    for (auto _ : bench)
        ReadStudentsDisks(state, op, random);

    // A round that wrote nothing would measure nothing.
    const std::optional<std::string> last = fileSystem.file("disk/resultfile10");
    if (!last || last->size() < 4000)
        bench.SkipWithError("the round did not write its result files");
    bench.counters["resultfile10 bytes"] = last ? static_cast<double>(last->size()) : 0;
    bench.SetLabel(ExtendedFormName);
}

BENCHMARK(BM_RoundOfTenFirms)->Unit(benchmark::kMicrosecond);

// The real operations of one round of 10 firms, as the round makes them: the
// allocation's sums, shares and guests, then each firm's rates, revenues,
// costs, coverage, cost of food and taxes.
template <typename Real>
void BM_RoundArithmetic(benchmark::State& bench)
{
    using namespace ExtendedFormulas;
    const Real parts[] = {Real(NearestTo0_35), Real(NearestTo0_45), Real(NearestTo0_2)};
    const Real costFactors[] = {Real(std::int32_t{1500}), Real(std::int32_t{10}), Real(std::int32_t{500})};
    for (auto _ : bench) {
        std::int64_t sum = 0;
        double totalWeight = 0;
        double demand = 0;
        for (int f = 1; f <= 10; ++f) {
            totalWeight = StoredSum<Real>(totalWeight, 30.0 * f);
            demand = StoredSum<Real>(demand, 2000.0 + f);
        }
        for (int f = 1; f <= 10; ++f) {
            const double share = SharePercent<Real>(30.0 * f, totalWeight);
            const std::int32_t guests = Guests<Real>(share, demand);
            double field = 10 + f;
            const FirmRates rates = ConvertIndirectCost<Real>(field);
            for (const Real& part : parts)
                sum += Revenue(guests, rates.revenueFactor, part, 90.0 + f);
            for (const Real& factor : costFactors)
                sum += TruncatedProduct(factor, 10.0);
            sum += TruncatedProduct(costFactors[0], 1.0);
            sum += Coverage<Real>(rates.indirectRate, rates.onePlusRate, guests);
            sum += CostOfFood<Real>(static_cast<std::int32_t>(sum & 0xFFFFF));
            sum += Taxes<Real>(static_cast<std::int32_t>(sum & 0xFFFFF));
        }
        benchmark::DoNotOptimize(sum);
    }
}

#if defined(HOTELSIM_HAS_X87)
BENCHMARK_TEMPLATE(BM_RoundArithmetic, X87Extended)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK_TEMPLATE(BM_RoundArithmetic, MpfrExtended)->Unit(benchmark::kMicrosecond);

} // namespace

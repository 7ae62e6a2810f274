#include "round/allocation.h"

#include <cstdint>

#include "game/state.h"
#include "round/extended_arithmetic.h"
#include "round/firm_pass.h"
#include "round/random_source.h"
#include "round/round_figures.h"

namespace {

// The demand cap is one draw from 0 to 2799 per firm.
constexpr std::int32_t DemandCapDrawBound = 2800;

// d × firmCount in signed 32 bits. A negative count read from a hand-edited
// file can be any 32-bit number; the product then wraps around like any
// 32-bit product instead of overflowing into undefined behaviour.
std::int32_t DemandCap(std::int32_t draw, std::int32_t firmCount)
{
    return static_cast<std::int32_t>(static_cast<std::int64_t>(draw) * firmCount);
}

} // namespace

void AllocateMarket(GameState& state, RoundFigures& figures, RandomSource& random)
{
    double totalShareWeight = 0;
    ForEachFirm(state, [&](int f) {
        figures.sharePercent[f] = 0;
        totalShareWeight = StoredSum(totalShareWeight, state.firms[f].field(FirmField::ShareWeight));
    });

    // Every share is taken from the total of all weights, so this pass starts
    // only once the first has summed them.
    state.industryDemand = 0;
    ForEachFirm(state, [&](int f) {
        const FirmRecord& firm = state.firms[f];
        figures.sharePercent[f] = SharePercent(firm.field(FirmField::ShareWeight), totalShareWeight);
        state.industryDemand = StoredSum(state.industryDemand, firm.field(FirmField::DemandContribution));
    });

    random.reseedFromClock();
    const std::int32_t demandCap = DemandCap(random.draw(DemandCapDrawBound), state.firmCount);
    if (static_cast<Extended>(demandCap) < static_cast<Extended>(state.industryDemand))
        state.industryDemand = demandCap;

    ForEachFirm(state, [&](int f) { figures.guests[f] = Guests(figures.sharePercent[f], state.industryDemand); });
}

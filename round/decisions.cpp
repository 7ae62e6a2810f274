#include "round/decisions.h"

#include "game/state.h"
#include "round/random_source.h"

namespace {

// One draw of the table: the entry it fills, the bound and the offset added.
struct DecisionDraw {
    int entry;
    std::int32_t bound;
    std::int32_t offset;
};

// The draws in the order they are made. The order matters: with a fixed seed
// the values depend on it. Entry 18's bound of 1 always yields 0, yet the draw
// still advances the generator before the share weight's.
constexpr DecisionDraw Draws[] = {
    {FirmField::PriceIndividuals, 100, 25},
    {FirmField::PriceGroups, 90, 25},
    {FirmField::PriceDiner, 50, 1},
    {FirmField::Advertising, 10000, 1000},
    {FirmField::Promotion, 10000, 1000},
    {FirmField::SalesReps, 10, 1},
    {FirmField::InteractiveMarketing, 10000, 1000},
    {FirmField::SalaryIncrease, 2, 1},
    {FirmField::DemandContribution, 1000, 1500},
    {FirmField::IndirectCost, 20, 10},
    {FirmField::GuestPersRatio, 20, 10},
    {17, 5, 1},
    {18, 1, 1},
    {FirmField::ShareWeight, 300, 1},
};

} // namespace

void SimulateDecisions(GameState& state, RandomSource& random)
{
    random.reseedFromClock();
    for (const DecisionDraw& planned : Draws)
        state.decisionValues[planned.entry] = random.draw(planned.bound) + planned.offset;
    for (int entry = FirmField::StudyOrderedFirst; entry <= FirmField::StudyOrderedLast; ++entry)
        state.decisionValues[entry] = 1;

    FirmRecord& record = state.firms[state.currentFirm];
    for (int entry = 1; entry <= FirmFieldCount; ++entry)
        record.field(entry) = static_cast<double>(state.decisionValues[entry]);
}

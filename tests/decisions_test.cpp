// The drawn decisions of one firm: the order and bounds of the draws, the
// values they give, the fixed entries, and which record they land in.
#include "round/decisions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/files/memory_file_system.h"
#include "game/state.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/scripted_random.h"

namespace {

using Record = std::array<double, FirmFieldCount>;

// The bounds of the fourteen draws, in the order they must be made.
const std::vector<std::int32_t> DrawBounds = {100, 90, 50, 10000, 10000, 10, 10000, 2, 1000, 20, 20, 5, 1, 300};

Record RecordOf(const GameState& state, int firm)
{
    Record record{};
    for (int field = 1; field <= FirmFieldCount; ++field)
        record[field - 1] = state.firms[firm].field(field);
    return record;
}

class SimulateDecisionsTest : public ::testing::Test {
protected:
    MemoryFileSystem fileSystem;
    GameState state{fileSystem, "disk"};
};

TEST_F(SimulateDecisionsTest, ReseedsOnceThenMakesTheFourteenDrawsInOrder)
{
    ScriptedRandom random(std::vector<std::int32_t>(DrawBounds.size(), 0));
    state.currentFirm = 1;
    SimulateDecisions(state, random);
    EXPECT_EQ(random.reseedsAt, std::vector<int>{0});
    EXPECT_EQ(random.bounds, DrawBounds);
}

// The lowest and the highest draw of every bound give the ends of every range;
// the entries that are not drawn are the same either way.
TEST_F(SimulateDecisionsTest, DrawsGiveTheEndsOfEveryRange)
{
    struct Case {
        const char* name;
        bool highest;
        Record expected;
    };
    const Case cases[] = {
        {"lowest draws", false, {0, 0, 25, 25, 1, 1000, 1000, 1, 1000, 1, 1500, 10, 10, 0, 0,
                                 0, 1, 1,  1,  1, 1,    1,    1, 1,    1, 1,    1,  1,  1, 1}},
        {"highest draws", true, {0, 0, 124, 114, 50, 10999, 10999, 10, 10999, 2, 2499, 29, 29, 0, 0,
                                 0, 5, 1,   1,   1,  1,     1,     1,  1,     1, 1,    1,  1,  1, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::int32_t> draws;
        for (std::int32_t bound : DrawBounds)
            draws.push_back(c.highest ? bound - 1 : 0);
        ScriptedRandom random(draws);
        state.currentFirm = 4;
        SimulateDecisions(state, random);
        EXPECT_EQ(RecordOf(state, 4), c.expected);
        for (int entry = 1; entry <= FirmFieldCount; ++entry)
            EXPECT_EQ(state.decisionValues[entry], c.expected[entry - 1]) << "entry " << entry;
    }
}

// Each draw lands in its own entry: distinct draws show any swap of two.
TEST_F(SimulateDecisionsTest, EachDrawFillsItsOwnField)
{
    ScriptedRandom random({1, 2, 3, 4, 5, 6, 7, 1, 9, 10, 11, 4, 0, 13});
    state.currentFirm = 1;
    SimulateDecisions(state, random);
    const Record expected = {0, 0, 26, 27, 4, 1004, 1005, 7, 1007, 2, 1509, 20, 21, 0, 0,
                             0, 5, 1,  1,  1, 1,    1,    1, 1,    1, 1,    1,  1,  1, 14};
    EXPECT_EQ(RecordOf(state, 1), expected);
}

// With every re-seed fixed to one seed, two firms get identical records, and
// every field drawn from the generator lies within its range.
TEST_F(SimulateDecisionsTest, FixedSeedGivesIdenticalRecordsWithinTheRanges)
{
    for (std::uint64_t seed : {1u, 2u, 12345u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        FixedSeedRandom random(seed);
        state.currentFirm = 1;
        SimulateDecisions(state, random);
        random.draw(7); // whatever came between, the next firm starts afresh
        state.currentFirm = 2;
        SimulateDecisions(state, random);
        EXPECT_EQ(random.reseedCount(), 2);
        EXPECT_EQ(RecordOf(state, 1), RecordOf(state, 2));

        const Record record = RecordOf(state, 1);
        const struct {
            int field;
            double low, high;
        } ranges[] = {{3, 25, 124}, {4, 25, 114},     {5, 1, 50},  {6, 1000, 10999}, {7, 1000, 10999},
                      {8, 1, 10},   {9, 1000, 10999}, {10, 1, 2},  {11, 1500, 2499}, {12, 10, 29},
                      {13, 10, 29}, {17, 1, 5},       {30, 1, 300}};
        for (const auto& range : ranges) {
            EXPECT_GE(record[range.field - 1], range.low) << "field " << range.field;
            EXPECT_LE(record[range.field - 1], range.high) << "field " << range.field;
        }
    }
}

TEST_F(SimulateDecisionsTest, OnlyTheCurrentFirmsRecordChanges)
{
    for (int firm = 1; firm <= MaxFirms; ++firm)
        for (int field = 1; field <= FirmFieldCount; ++field)
            state.firms[firm].field(field) = -7;
    FixedSeedRandom random(3);
    state.firmCount = 2;
    for (state.currentFirm = 1; state.currentFirm <= state.firmCount; ++state.currentFirm)
        SimulateDecisions(state, random);

    for (int firm = 3; firm <= MaxFirms; ++firm)
        for (int field = 1; field <= FirmFieldCount; ++field)
            ASSERT_EQ(state.firms[firm].field(field), -7) << "firm " << firm << " field " << field;
    // The fields that are never drawn are written as well, over the old values.
    for (int field : {1, 2, 14, 15, 16})
        EXPECT_EQ(state.firms[2].field(field), 0) << "field " << field;
}

TEST_F(SimulateDecisionsTest, AFirmOutsideTheTableIsRefused)
{
    for (int firm : {0, MaxFirms + 1}) {
        FixedSeedRandom random(1);
        state.currentFirm = firm;
        EXPECT_THROW(SimulateDecisions(state, random), std::logic_error) << "firm " << firm;
    }
}

} // namespace

/*
 * Turns one firm's guests, prices and rates into revenues, costs and a profit or loss, and prints
 * them as a section of its result file. The work is split in two: the first step leaves the
 * revenues in the round's figures, and the second reads them back, so both must run for the same
 * currentFirm and with the same rates. Fractional products go through the extended operations and
 * are cut to whole numbers at once; sums and differences after that are plain 32-bit integer
 * arithmetic.
 */
#include "round/income_statement.h"

#include <cstdint>

#include "game/report_lines.h"
#include "game/state.h"
#include "round/extended_arithmetic.h"
#include "round/round_figures.h"

namespace {

// The fixed amounts of every firm's statement.
constexpr std::int32_t Depreciation = 25000;
constexpr std::int32_t Interest = 33333;
constexpr std::int32_t AdministrativeCost = 30000;
constexpr std::int32_t ManagementCost = 40000;
constexpr std::int32_t MarketResearchCost = 25000;

// The cost factors applied to the guest/personnel ratio and the salary increase.
constexpr Extended WagesPerRatio{1500};
// Whole-number factors enter the extended format exactly, so only the multiplication itself can
// round.
constexpr Extended UniformsPerRatio{10};
constexpr Extended SalesRepsPerIncrease{1500};
constexpr Extended LeaseCarsPerIncrease{500};

} // namespace

// A revenue outside the 32-bit range throws here, while the firm's previous result file is still
// untouched. With 1000 guests, a factor of 0.8 and all prices at 100, the three revenues are
// 28000, 36000 and 16000.
void ComputeRevenues(GameState& state, RoundFigures& figures, const FirmRates& rates)
{
    // ForEachFirm counts from 1, and the number indexes the firm table and the figures without an
    // offset.
    const int f = state.currentFirm;
    const FirmRecord& firm = state.firms[f];
    const std::int32_t guests = figures.guests[f];
    figures.revenueIndividuals[f] =
        Revenue(guests, rates.revenueFactor, IndividualsPart, firm.field(FirmField::PriceIndividuals));
    figures.revenueGroups[f] = Revenue(guests, rates.revenueFactor, GroupsPart, firm.field(FirmField::PriceGroups));
    figures.revenueALaCarte[f] = Revenue(guests, rates.revenueFactor, ALaCartePart, firm.field(FirmField::PriceDiner));
}

void WriteIncomeStatement(GameState& state, const RoundFigures& figures, const FirmRates& rates)
{
    const int f = state.currentFirm;
    const FirmRecord& firm = state.firms[f];
    const std::int32_t guests = figures.guests[f];
    const std::int32_t revenueIndividuals = figures.revenueIndividuals[f];
    const std::int32_t revenueGroups = figures.revenueGroups[f];
    const std::int32_t revenueALaCarte = figures.revenueALaCarte[f];

    // Taken from the revenue already cut to a whole number, so 16000 gives 1600.
    const std::int32_t costOfFood = CostOfFood(revenueALaCarte);
    const std::int32_t cleaning = guests * 8;
    const std::int32_t laundry = guests * 4;
    // A ratio of 10 gives uniforms of 100 and wages of 15000.
    const std::int32_t uniforms = TruncatedProduct(UniformsPerRatio, firm.field(FirmField::GuestPersRatio));
    const std::int32_t wages = TruncatedProduct(WagesPerRatio, firm.field(FirmField::GuestPersRatio));
    // Both sales-reps lines follow the salary increase, not the number of reps.
    const std::int32_t salesRepsCost = TruncatedProduct(SalesRepsPerIncrease, firm.field(FirmField::SalaryIncrease));
    const std::int32_t leaseCarsCost = TruncatedProduct(LeaseCarsPerIncrease, firm.field(FirmField::SalaryIncrease));
    state.depreciation = Depreciation;

    SeparatorLine(state);
    WriteTextLine(state, "*           INCOME STATEMENT        *");
    SeparatorLine(state);
    WriteTextLine(state, "REVENUE");
    SeparatorLine(state);
    WriteAmountLine64(state, "revenue on individual guests ", revenueIndividuals);
    WriteAmountLine64(state, "revenue on groups ", revenueGroups);
    WriteAmountLine64(state, "revenue a la carte ", revenueALaCarte);
    // Adds the amounts as printed, after each was cut, so the total always agrees with the three
    // lines above it.
    const std::int32_t totalRevenue = revenueIndividuals + revenueGroups + revenueALaCarte;
    WriteAmountLine64(state, "total revenue ", totalRevenue);
    SeparatorLine(state);
    WriteTextLine(state, "DIRECT COST");
    SeparatorLine(state);
    WriteAmountLine64(state, "cost of food ", costOfFood);
    WriteAmountLine64(state, "wages ", wages);
    WriteAmountLine64(state, "cleaning ", cleaning);
    WriteAmountLine64(state, "laundry ", laundry);
    WriteAmountLine64(state, "uniforms ", uniforms);
    // Must be set anew for each firm, because WriteFirmResults clears the field before the studies
    // section.
    state.marketResearchCost = MarketResearchCost;
    WriteAmountLine(state, "market research ", state.marketResearchCost);
    WriteAmountLine64(state, "sales reps ", salesRepsCost);
    WriteAmountLine64(state, "lease cars sales reps ", leaseCarsCost);
    const std::int32_t totalDirectCost =
        costOfFood + wages + cleaning + laundry + uniforms + state.marketResearchCost + salesRepsCost + leaseCarsCost;
    WriteAmountLine64(state, "total direct cost ", totalDirectCost);
    const std::int32_t grossMargin = totalRevenue - totalDirectCost;
    WriteAmountLine64(state, "gross margin ", grossMargin);
    SeparatorLine(state);
    // Depends on guests and rates, not on revenue: rates of 0.25 and 1.25 with 1000 guests give
    // 200.
    const std::int32_t coverage = Coverage(rates.indirectRate, rates.onePlusRate, guests);
    WriteAmountLine64(state, "coverage for indirect cost ", coverage);
    SeparatorLine(state);
    WriteAmountLine64(state, "depreciation ", state.depreciation);
    WriteAmountLine64(state, "intrest ", Interest);
    WriteAmountLine64(state, "administrative department ", AdministrativeCost);
    WriteAmountLine64(state, "management department ", ManagementCost);
    // Comes to 128333, the same for every firm.
    const std::int32_t totalIndirectCost = Interest + state.depreciation + AdministrativeCost + ManagementCost;
    WriteAmountLine(state, "total indirect cost ", totalIndirectCost);
    const std::int32_t resultOnIndirectCost = coverage - totalIndirectCost;
    WriteAmountLine(state, "result on indirect cost ", resultOnIndirectCost);
    // Equals the gross margin plus the result on indirect cost: a margin of 22300 and a coverage
    // of 200 give -105833.
    const std::int32_t profitLoss = coverage + grossMargin - totalIndirectCost;
    WriteAmountLine(state, "profit/loss", profitLoss);
    // Zero for a loss, so the line after it then repeats the loss unchanged.
    const std::int32_t taxes = Taxes(profitLoss);
    WriteAmountLine(state, "taxes ", taxes);
    WriteAmountLine(state, "profit after taxes ", profitLoss - taxes);
    SeparatorLine(state);
}

// The few real operations of the round, carried out in the x87 80-bit extended
// format as the figures require: the rates derived from the indirect cost, the
// revenues, the coverage, the cost of food, the taxes and the allocation's
// shares and guests. Nothing else here: no files, no game state.
//
// On x86-64 the processor's x87 unit computes them; elsewhere, or when the
// build sets HOTELSIM_SOFTWARE_EXTENDED, the software form on MPFR does, with
// the same results bit for bit.
#pragma once

#include <cstdint>

#include "round/extended_formulas.h"
#include "round/x87_extended.h"

#if defined(HOTELSIM_HAS_X87) && !defined(HOTELSIM_SOFTWARE_EXTENDED)
using Extended = X87Extended;
inline constexpr const char* ExtendedFormName = "x87";
#else
#include "round/mpfr_extended.h"
using Extended = MpfrExtended;
inline constexpr const char* ExtendedFormName = "MPFR";
#endif

// The parts of the guests that pay each price, as the extended values nearest
// to the decimals (not 64-bit reals widened: that changes whole results).
inline constexpr Extended IndividualsPart{NearestTo0_35};
inline constexpr Extended GroupsPart{NearestTo0_45};
inline constexpr Extended ALaCartePart{NearestTo0_2};

// The results pass's first two steps for one firm. The IndirectCost field,
// which holds a percentage, becomes that percentage divided by 100 (in
// extended, stored back as a 64-bit real); the rates are then derived from the
// stored fraction: indirectRate = the field, onePlusRate = 1 + the field and
// revenueFactor = 1 / onePlusRate, each sum and quotient in extended and
// rounded to a 64-bit real when stored. Call it exactly once per firm per run.
FirmRates ConvertIndirectCost(double& indirectCostField);

// trunc(((guests × revenueFactor) × part) × price), every product in extended.
std::int32_t Revenue(std::int32_t guests, double revenueFactor, Extended part, double price);

// trunc((indirectRate / onePlusRate) × guests), quotient and product in extended.
std::int32_t Coverage(double indirectRate, double onePlusRate, std::int32_t guests);

// trunc(revenueALaCarte × 0.1): the revenue divided by 10, cut toward zero.
std::int32_t CostOfFood(std::int32_t revenueALaCarte);

// trunc(profitLoss × 0.3) for a profit, 0 for a loss or nothing.
std::int32_t Taxes(std::int32_t profitLoss);

// trunc(factor × value) for the whole-number costs (wages, uniforms, sales reps,
// lease cars), where value is a whole number held in a firm field.
std::int32_t TruncatedProduct(Extended factor, double value);

// The sum of two reals in extended, stored as a 64-bit real: the running
// totals of the allocation.
double StoredSum(double total, double addend);

// trunc(weight × 100 / totalWeight), the product first, stored as a real.
double SharePercent(double weight, double totalWeight);

// trunc((sharePercent × industryDemand) / 100) where the product and the
// quotient are each rounded to a 64-bit real before the next step.
std::int32_t Guests(double sharePercent, double industryDemand);

// Cuts an extended value toward zero into a signed 32-bit number. A value
// outside that range is a programming fault and throws std::logic_error.
std::int32_t TruncateToInt32(Extended value);

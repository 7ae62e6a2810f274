// The round's real formulas written once over a real type, so the processor's
// extended form (X87Extended) and the software one (MpfrExtended) compute them
// by the same steps; extended_arithmetic.h picks the form the game uses. Each
// product or quotient is one operation, in the order of the game's formulas;
// nothing is rounded to a 64-bit real unless a double is assigned.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "round/extended_format.h"

// The rates of one firm, each rounded to a 64-bit real when stored.
struct FirmRates {
    double indirectRate = 0;  // IndirectCost as a fraction
    double onePlusRate = 0;   // 1 + indirectRate
    double revenueFactor = 0; // 1 / onePlusRate
};

namespace ExtendedFormulas {

template <typename Real>
std::int32_t TruncateToInt32(Real value)
{
    const Real cut = Trunc(value);
    if (!(cut >= Real(std::int32_t{INT32_MIN}) && cut <= Real(std::int32_t{INT32_MAX})))
        throw std::logic_error("real value outside the signed 32-bit range");
    // A whole number in this range is a 64-bit real exactly.
    return static_cast<std::int32_t>(static_cast<double>(cut));
}

template <typename Real>
FirmRates ConvertIndirectCost(double& indirectCostField)
{
    const Real fraction = Real(indirectCostField) / Real(std::int32_t{100});
    indirectCostField = static_cast<double>(fraction);

    FirmRates rates;
    rates.indirectRate = indirectCostField;
    const Real onePlus = Real(std::int32_t{1}) + Real(indirectCostField);
    rates.onePlusRate = static_cast<double>(onePlus);
    const Real factor = Real(std::int32_t{1}) / Real(rates.onePlusRate);
    rates.revenueFactor = static_cast<double>(factor);
    return rates;
}

template <typename Real>
std::int32_t Revenue(std::int32_t guests, double revenueFactor, Real part, double price)
{
    Real value = Real(guests) * Real(revenueFactor);
    value = value * part;
    value = value * Real(price);
    return TruncateToInt32(value);
}

template <typename Real>
std::int32_t Coverage(double indirectRate, double onePlusRate, std::int32_t guests)
{
    Real value = Real(indirectRate) / Real(onePlusRate);
    value = value * Real(guests);
    return TruncateToInt32(value);
}

template <typename Real>
std::int32_t CostOfFood(std::int32_t revenueALaCarte)
{
    return TruncateToInt32(Real(revenueALaCarte) * Real(NearestTo0_1));
}

template <typename Real>
std::int32_t Taxes(std::int32_t profitLoss)
{
    if (profitLoss <= 0)
        return 0;
    return TruncateToInt32(Real(profitLoss) * Real(NearestTo0_3));
}

template <typename Real>
std::int32_t TruncatedProduct(Real factor, double value)
{
    return TruncateToInt32(factor * Real(value));
}

template <typename Real>
double StoredSum(double total, double addend)
{
    return static_cast<double>(Real(total) + Real(addend));
}

template <typename Real>
double SharePercent(double weight, double totalWeight)
{
    Real value = Real(weight) * Real(std::int32_t{100});
    value = value / Real(totalWeight);
    return static_cast<double>(Trunc(value));
}

template <typename Real>
std::int32_t Guests(double sharePercent, double industryDemand)
{
    const double product = static_cast<double>(Real(sharePercent) * Real(industryDemand));
    const double quotient = static_cast<double>(Real(product) / Real(std::int32_t{100}));
    return TruncateToInt32(Real(quotient));
}

} // namespace ExtendedFormulas

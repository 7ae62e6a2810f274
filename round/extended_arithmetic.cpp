// The game's real operations in the form this build chose (see the header).
#include "round/extended_arithmetic.h"

std::int32_t TruncateToInt32(Extended value)
{
    return ExtendedFormulas::TruncateToInt32(value);
}

FirmRates ConvertIndirectCost(double& indirectCostField)
{
    // A field of 25 becomes 0.25, with onePlusRate 1.25 and revenueFactor 0.8; a second call would
    // start from 0.25 and leave 0.0025.
    return ExtendedFormulas::ConvertIndirectCost<Extended>(indirectCostField);
}

std::int32_t Revenue(std::int32_t guests, double revenueFactor, Extended part, double price)
{
    return ExtendedFormulas::Revenue(guests, revenueFactor, part, price);
}

std::int32_t Coverage(double indirectRate, double onePlusRate, std::int32_t guests)
{
    // No parameter here has the type Extended, so the template cannot deduce it and it is named
    // explicitly.
    return ExtendedFormulas::Coverage<Extended>(indirectRate, onePlusRate, guests);
}

std::int32_t CostOfFood(std::int32_t revenueALaCarte)
{
    return ExtendedFormulas::CostOfFood<Extended>(revenueALaCarte);
}

std::int32_t Taxes(std::int32_t profitLoss)
{
    // The extended factor lies just above 0.3, so a profit of 10 gives 3, not 2.
    return ExtendedFormulas::Taxes<Extended>(profitLoss);
}

std::int32_t TruncatedProduct(Extended factor, double value)
{
    return ExtendedFormulas::TruncatedProduct(factor, value);
}

double StoredSum(double total, double addend)
{
    return ExtendedFormulas::StoredSum<Extended>(total, addend);
}

double SharePercent(double weight, double totalWeight)
{
    // Weight 1 of 3 gives 33; the result stays a real and skips the 32-bit range check.
    return ExtendedFormulas::SharePercent<Extended>(weight, totalWeight);
}

std::int32_t Guests(double sharePercent, double industryDemand)
{
    return ExtendedFormulas::Guests<Extended>(sharePercent, industryDemand);
}

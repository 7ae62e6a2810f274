// The extended operations are written one product or quotient per statement,
// in the order of the game's formulas. Every intermediate is an Extended
// variable, so nothing is rounded to a 64-bit real unless a double is assigned.
#include "round/extended_arithmetic.h"

#include <cmath>
#include <stdexcept>
#include <string>

std::int32_t TruncateToInt32(Extended value)
{
    const Extended cut = std::trunc(value);
    if (!(cut >= -2147483648.0L && cut <= 2147483647.0L))
        throw std::logic_error("real value outside the signed 32-bit range");
    return static_cast<std::int32_t>(cut);
}

FirmRates ConvertIndirectCost(double& indirectCostField)
{
    const Extended fraction = static_cast<Extended>(indirectCostField) / 100.0L;
    indirectCostField = static_cast<double>(fraction);

    FirmRates rates;
    rates.indirectRate = indirectCostField;
    const Extended onePlus = 1.0L + static_cast<Extended>(indirectCostField);
    rates.onePlusRate = static_cast<double>(onePlus);
    const Extended factor = 1.0L / static_cast<Extended>(rates.onePlusRate);
    rates.revenueFactor = static_cast<double>(factor);
    return rates;
}

std::int32_t Revenue(std::int32_t guests, double revenueFactor, Extended part, double price)
{
    Extended value = static_cast<Extended>(guests) * static_cast<Extended>(revenueFactor);
    value = value * part;
    value = value * static_cast<Extended>(price);
    return TruncateToInt32(value);
}

std::int32_t Coverage(double indirectRate, double onePlusRate, std::int32_t guests)
{
    Extended value = static_cast<Extended>(indirectRate) / static_cast<Extended>(onePlusRate);
    value = value * static_cast<Extended>(guests);
    return TruncateToInt32(value);
}

std::int32_t CostOfFood(std::int32_t revenueALaCarte)
{
    return TruncateToInt32(static_cast<Extended>(revenueALaCarte) * 0.1L);
}

std::int32_t Taxes(std::int32_t profitLoss)
{
    if (profitLoss <= 0)
        return 0;
    return TruncateToInt32(static_cast<Extended>(profitLoss) * 0.3L);
}

std::int32_t TruncatedProduct(Extended factor, double value)
{
    return TruncateToInt32(factor * static_cast<Extended>(value));
}

double StoredSum(double total, double addend)
{
    return static_cast<double>(static_cast<Extended>(total) + static_cast<Extended>(addend));
}

double SharePercent(double weight, double totalWeight)
{
    Extended value = static_cast<Extended>(weight) * 100.0L;
    value = value / static_cast<Extended>(totalWeight);
    return static_cast<double>(std::trunc(value));
}

std::int32_t Guests(double sharePercent, double industryDemand)
{
    const double product =
        static_cast<double>(static_cast<Extended>(sharePercent) * static_cast<Extended>(industryDemand));
    const double quotient = static_cast<double>(static_cast<Extended>(product) / 100.0L);
    return TruncateToInt32(quotient);
}

#include "app/charts/axis_ticks.h"

#include <algorithm>
#include <cmath>

namespace {

// 10 to the power n, exact up to 10^22 (as repeated products of 10 are);
// beyond that as near as the doubles allow, which no amount of the game
// reaches.
double PowerOfTen(int n)
{
    double result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

// A step of mantissa times 10^exponent. Multiples of it are computed from
// whole numbers, divided by a power of ten for a step below 1, so that a
// tick is the double nearest to its decimal value.
struct Step {
    int mantissa = 1;
    int exponent = 0;

    double multiple(double count) const
    {
        if (exponent >= 0)
            return count * mantissa * PowerOfTen(exponent);
        return count * mantissa / PowerOfTen(-exponent);
    }
    // How many steps value is: the inverse of multiple.
    double count(double value) const
    {
        if (exponent >= 0)
            return value / (mantissa * PowerOfTen(exponent));
        return value * PowerOfTen(-exponent) / mantissa;
    }
};

} // namespace

AxisTicks ChooseAxisTicks(double low, double high, bool includeZero, bool wholeNumbers, int maxIntervals)
{
    if (!std::isfinite(low))
        low = std::isfinite(high) ? high : 0;
    if (!std::isfinite(high))
        high = low;
    if (low > high)
        std::swap(low, high);
    // A single value is drawn against zero: a bar or a point needs a range
    // to stand in.
    if (includeZero || low == high) {
        low = std::min(low, 0.0);
        high = std::max(high, 0.0);
    }
    if (low == high)
        high = 1;
    // Values so far apart that their distance is no double have no round
    // step either; the axis then spans what the doubles can.
    double span = high - low;
    if (!std::isfinite(span)) {
        low /= 2;
        high /= 2;
        span = high - low;
    }
    maxIntervals = std::max(maxIntervals, 2);

    // The smallest step that fits: start one power of ten below the even
    // share of the span and go up. A tick within a billionth of a step of a
    // bound counts as on it, so that rounding in the data (0.1 + 0.2) adds
    // no interval.
    constexpr double Slack = 1e-9;
    const int smallest = static_cast<int>(std::floor(std::log10(span / maxIntervals))) - 1;
    for (int exponent = wholeNumbers ? std::max(smallest, 0) : smallest;; ++exponent) {
        for (int mantissa : {1, 2, 5}) {
            const Step step{mantissa, exponent};
            const double first = std::floor(step.count(low) + Slack);
            // A range narrower than the slack still gets its interval.
            const double last = std::max(std::ceil(step.count(high) - Slack), first + 1);
            if (last - first > maxIntervals)
                continue;
            AxisTicks ticks;
            for (double k = first; k <= last; ++k)
                ticks.values.push_back(step.multiple(k) + 0.0);
            ticks.step = step.multiple(1);
            ticks.decimals = std::max(0, -exponent);
            return ticks;
        }
    }
}

// The tick rule of a chart's value axis: round values a step of 1, 2 or 5
// times a power of ten apart, from at or below the lowest value to at or
// above the highest, in no more intervals than the axis has room for. Plain
// arithmetic: it knows nothing of fonts, pixels or Qt, and draws nothing.
#pragma once

#include <vector>

struct AxisTicks {
    // From low to high, at least two, each an exact multiple of the step
    // (0.3 is the double nearest to 0.3, never 0.30000000000000004).
    std::vector<double> values;
    double step = 1;
    // The decimals a label needs to tell the ticks apart: 0 for a step of 1
    // or more, 1 for 0.5, 4 for 0.0005.
    int decimals = 0;
};

// The ticks for values from low to high (in either order). includeZero
// stretches the range to zero where the values do not reach it, as bars grow
// from zero; a range of one value always includes zero, and 0..0 becomes
// 0..1. wholeNumbers keeps the step at 1 or more, for figures that are
// counts or whole amounts. maxIntervals is the most intervals there is room
// for; fewer than 2 counts as 2, since a range across zero needs two. A
// value that is not finite counts as no value.
AxisTicks ChooseAxisTicks(double low, double high, bool includeZero, bool wholeNumbers, int maxIntervals);

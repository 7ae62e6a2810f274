// The few real operations of the round, carried out in the x87 80-bit extended
// format as the figures require: the rates derived from the indirect cost, the
// revenues, the coverage, the cost of food and the taxes. Nothing else here.
#pragma once

#include <cfloat>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64,
              "hotelsim needs long double to be the x87 80-bit extended format "
              "(x86-64 with GCC or Clang); this processor has no such type yet");

using Extended = long double;

// The rates of one firm, each rounded to a 64-bit real when stored.
struct FirmRates {
    double indirectRate = 0;   // IndirectCost as a fraction
    double onePlusRate = 0;    // 1 + indirectRate
    double revenueFactor = 0;  // 1 / onePlusRate
};

// TO BE COMPLETED by the round's arithmetic.

// A whole amount of the record as the tables show it: plain digits for a file
// or a pipe ("-1234567"), or with a comma between each group of three digits
// for a person to read ("-1,234,567"). It only formats; it reads nothing.
#pragma once

#include <cstdint>
#include <string>

// The amount with a leading "-" when it is below zero, grouped by thousands
// when grouped is true. Every int64 value, the lowest included.
std::string AmountText(std::int64_t value, bool grouped);

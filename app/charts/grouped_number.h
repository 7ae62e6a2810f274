// Numbers as a chart or a table shows them to people: thousands grouped with
// commas ("-120,848"), a point before the decimals ("1,234.50"). The same
// text whatever the system's locale, as the program's other texts are
// English. Text only: it chooses no decimals and rounds no figure itself.
#pragma once

#include <cstdint>
#include <string>

// The whole number, exact over the whole range of int64: the league table's
// amount text, grouped.
std::string GroupedInteger(std::int64_t value);

// The value rounded to the given decimals (0 to 17), grouped; a value that
// rounds to zero shows as "0" without a minus sign.
std::string GroupedNumber(double value, int decimals);

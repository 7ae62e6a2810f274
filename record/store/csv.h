// Comma-separated text as RFC 4180 has it: fields joined by commas, a field
// quoted when it holds a comma, a quote, CR or LF (its quotes doubled), and
// every record ended by CR LF. It knows nothing of what the columns mean.
#pragma once

#include <optional>
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;

// One record with its CR LF.
std::string CsvLine(const CsvRow& fields);

// The records of a whole text. Accepts LF as well as CR LF line ends; an
// empty text has no records. Returns nothing for a quote left open.
std::optional<std::vector<CsvRow>> ParseCsv(const std::string& text);

// The results of a recorded round as a PDF file, for --results --pdf FILE.
// Not built yet: this is the one place that writes it, so that the PDF comes
// in here without the command line or the modes changing.
#pragma once

#include <optional>
#include <string>

class MarketRecord;

// Writes the results of the command in that folder to path; nothing when
// that went well, else the text that says why not.
std::optional<std::string> WriteResultsPdf(const MarketRecord& record, const std::string& commandFolder,
                                           const std::string& path);

/*
 * Answers with a fixed refusal text and touches no file.
 */
#include "app/results_pdf.h"

std::optional<std::string> WriteResultsPdf(const MarketRecord&, const std::string&, const std::string&)
{
    return std::string("--pdf is not built yet");
}

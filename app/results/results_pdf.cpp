/*
 * Reads the command into a document and renders it as PDF bytes in memory before writing, so a
 * reading that throws or a rendering that fails leaves the file at path untouched.
 */
#include "app/results/results_pdf.h"

#include "app/results/results_document.h"
#include "record/exports/export_file.h"
#include "record/store/market_record.h"

std::optional<std::string> WriteResultsPdf(FileSystem& system, const MarketRecord& record, const MarketResults& results,
                                           const MarketCommand& command, ChartFigure figure, const std::string& path)
{
    const std::string pdf = ResultsPdfBytes(record, results, command, figure);
    if (pdf.empty())
        return std::string("the PDF could not be made");
    return WriteExportFile(system, path, pdf, record.root());
}

std::string ResultsPdfBytes(const MarketRecord& record, const MarketResults& results, const MarketCommand& command,
                            ChartFigure figure)
{
    const ResultsDocument document = ReadResultsDocument(record, results, command, figure);
    // The window's heading, market, round and time, doubles as the title in the PDF's own data.
    return ResultsPdf(document, document.heading).toStdString();
}

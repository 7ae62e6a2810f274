#include "app/results/results_pdf.h"

#include "app/results/results_document.h"
#include "record/export_file.h"

std::optional<std::string> WriteResultsPdf(FileSystem& system, const MarketRecord& record,
                                           const std::string& commandFolder, const std::string& path)
{
    const ResultsDocument document = ReadResultsDocument(record, commandFolder, ChartFigure::ProfitLoss);
    const QByteArray pdf = ResultsPdf(document, document.heading);
    if (pdf.isEmpty())
        return std::string("the PDF could not be made");
    return WriteExportFile(system, path, pdf.toStdString());
}

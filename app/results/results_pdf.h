// The results of a recorded command as a PDF file, for --results --pdf FILE
// and the results window's "Save as PDF...": the league page and a page per
// firm (results_document.h), the document the window prints, written whole
// through the FileSystem seam. Choosing the command, the figure and the file
// is the caller's.
#pragma once

#include <optional>
#include <string>

#include "app/charts/chart_figure.h"

class FileSystem;
class MarketCommand;
class MarketRecord;
class MarketResults;

// Writes the results of the market's command to path, charting the figure;
// nothing when that went well, else why not, as the system says it. Throws
// RecordFailure or CommandFailure where the record cannot give the results.
std::optional<std::string> WriteResultsPdf(FileSystem& system, const MarketRecord& record, const MarketResults& results,
                                           const MarketCommand& command, ChartFigure figure, const std::string& path);

// The same PDF as bytes, for a caller that writes it elsewhere; empty where
// it could not be made. Throws as WriteResultsPdf does.
std::string ResultsPdfBytes(const MarketRecord& record, const MarketResults& results, const MarketCommand& command,
                            ChartFigure figure);

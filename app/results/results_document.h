// The results of a recorded command as printed pages, for a printer or a PDF:
// first the league page (the ranked table and both charts), then a page for
// each firm to hand out (its result file as the students read it, and its own
// line over the rounds); the market and round in every page's header, the
// page's number in its footer, text as text. Reading the record and painting
// are apart; choosing the printer or the file is the window's.
#pragma once

#include <string>
#include <vector>

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include "app/charts/chart_data.h"
#include "app/charts/chart_figure.h"
#include "record/league_table.h"

class MarketCommand;
class MarketRecord;
class MarketResults;
class QPagedPaintDevice;

struct ResultsDocument {
    // "Market bay, round 2, 16 Dec 2026 10:05", as the window's heading.
    QString heading;
    // The columns on the league page, in the table's order, and the firms
    // ranked best first.
    std::vector<LeagueColumn> columns;
    std::vector<LeagueRow> rows;
    ChartData bars;
    ChartData lines;

    struct FirmPage {
        int firm = 0;
        // The result file as the firm's disk received it, or a sentence that
        // says the record holds no copy of it.
        QString resultFile;
        // The firm's own line over the market's rounds.
        ChartData line;
    };
    std::vector<FirmPage> firms;
};

// The document of the market's command, charting the figure; the result
// files come from the record. Throws RecordFailure where the record cannot be
// read, CommandFailure where the command kept no figures.
ResultsDocument ReadResultsDocument(const MarketRecord& record, const MarketResults& results,
                                    const MarketCommand& command, ChartFigure figure);

// The pages of a printer and of a PDF: A4 upright, 15 mm margins.
QPageLayout ResultsPageLayout();

// Paints every page on the device, which must have no page painted yet.
void PaintResultsDocument(QPagedPaintDevice& device, const ResultsDocument& document);

// The document as a PDF of A4 pages; title names it in the PDF's own data.
QByteArray ResultsPdf(const ResultsDocument& document, const QString& title);

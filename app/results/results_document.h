// The results of a recorded command as printed pages, one document for a
// printer and a PDF: first the league page (the ranked table and both charts
// of the figure chosen, the lines up to the round shown), then a page for
// each firm to hand out (handout_page.h: its result file set as a statement,
// and its line over the rounds up to the one shown against the market's
// average); the market and round in every page's header, the page's number
// in the whole document in its footer, text as text; any range of its pages,
// as often as asked. Reading the record and painting are apart; choosing the
// printer or the file is the window's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>

#include "app/charts/chart_data.h"
#include "app/charts/chart_figure.h"
#include "record/markets/league_table.h"
#include "record/markets/result_statement.h"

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
    // Up to the round shown, which is marked.
    ChartData lines;

    struct FirmPage {
        int firm = 0;
        // The firm's row of the league (its rank, guests and share), and
        // how many firms the league ranks.
        LeagueRow row;
        int firmCount = 0;
        // The result file's bytes as the firm's disk received them; nothing
        // where the record holds no copy of it.
        std::optional<std::string> resultFile;
        // The same file read into its sections.
        ResultStatement statement;
        // The firm's line over the market's rounds up to the one shown, against
        // their average.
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

// The number of the document's pages: the league page and a page per firm.
int ResultsPageCount(const ResultsDocument& document);

// Which of the document's pages to paint, numbered from 1 as in the whole
// document, and how many times.
struct PageSelection {
    // Every page where empty; a page beyond the document's is none of them.
    QPageRanges pages;
    // The pages chosen this many times over: the copies of a printer that
    // does not make them itself, each copy whole where they are collated,
    // else each page as many times before the next.
    int copies = 1;
    bool collate = true;
    // The last sheet first, as the printer's dialog may ask.
    bool lastFirst = false;
};

// Paints the pages chosen on the device, which must have no page painted
// yet, each numbered as in the whole document ("Page 2 of 11"). Returns how
// many pages it painted; with none chosen it paints nothing at all.
int PaintResultsDocument(QPagedPaintDevice& device, const ResultsDocument& document,
                         const PageSelection& selection = {});

// The document as a PDF of A4 pages; title names it in the PDF's own data.
QByteArray ResultsPdf(const ResultsDocument& document, const QString& title);

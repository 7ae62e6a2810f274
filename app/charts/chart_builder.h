// The charts of the results window, the projector and the printed pages, made
// from a market's results: bars by firm for one command, lines by firm over
// the market's rounds up to the one shown, and one firm's line against the
// market's average, of one figure, with their titles, tooltips and the
// sentence for a chart with nothing to draw. It reads no file and draws
// nothing.
#pragma once

#include <optional>
#include <vector>

#include "app/charts/chart_data.h"
#include "app/charts/chart_figure.h"
#include "record/markets/league_table.h"
#include "record/markets/market_results.h"

// The bars of one command's rows (in the file's order): round 0 is the
// initialization; rows is null where the command kept no figures.
ChartData FirmBars(const std::vector<LeagueRow>* rows, ChartFigure figure, int round);
// The same for a reader who cannot choose another round (the projector, the
// printed pages): the initialization's chart says that the figure begins
// with round 1 instead of asking for a round.
ChartData FirmBarsToPresent(const std::vector<LeagueRow>* rows, ChartFigure figure, int round);

// The lines of the market's rounds up to the round shown (the rounds of
// MarketResults::roundsThrough it), in the order given, one per firm, with
// the round shown marked; a round whose figures cannot be read is a gap in
// them. Without rounds the chart says why: the initialization (round 0)
// comes before any, and no round is shown where shownRound is nothing.
ChartData RoundLines(const std::vector<const MarketCommand*>& rounds, ChartFigure figure,
                     std::optional<int> shownRound);

// One firm's line of the market's lines (RoundLines of that figure) against
// the market's average, the mean of every firm with the figure in that round
// (the firm's own included), as a series of number MarketAverageSeries
// (firm_palette.h) named "Market average"; titled "Firm 3: ...", the round
// shown marked as the lines mark it.
ChartData FirmAgainstAverage(const ChartData& lines, ChartFigure figure, int firm);

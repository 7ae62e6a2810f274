// The charts of the results window, the projector and the printed pages, made
// from a market's results: bars by firm for one command, lines by firm over
// the market's rounds, and one firm's line against the market's average, of
// one figure, with their titles, tooltips and the sentence for a chart with
// nothing to draw. It reads no file and draws nothing.
#pragma once

#include <optional>
#include <vector>

#include "app/charts/chart_data.h"
#include "app/charts/chart_figure.h"
#include "record/league_table.h"
#include "record/market_results.h"

// The bars of one command's rows (in the file's order): round 0 is the
// initialization; rows is null where the command kept no figures.
ChartData FirmBars(const std::vector<LeagueRow>* rows, ChartFigure figure, int round);

// The lines of a market's rounds (MarketResults::rounds), in the order
// given, one per firm; a round whose figures cannot be read is a gap in them.
ChartData RoundLines(const std::vector<const MarketCommand*>& rounds, ChartFigure figure);

// One firm's line over the same rounds against the market's average, the
// mean of every firm with the figure in that round (the firm's own
// included), as a series of number MarketAverageSeries (firm_palette.h)
// named "Market average"; titled "Firm 3: ...".
ChartData FirmAgainstAverage(const std::vector<const MarketCommand*>& rounds, ChartFigure figure, int firm);

// The charts of the results window and the projector, made from the record's
// league rows: bars by firm for one command and lines by firm over a market's
// rounds, of one figure, with their titles, tooltips and the sentence for a
// chart with nothing to draw. It reads no file and draws nothing.
#pragma once

#include <optional>
#include <vector>

#include "app/charts/chart_data.h"
#include "app/charts/chart_figure.h"
#include "record/league_table.h"

// The bars of one command's rows: round 0 is the initialization; rows is
// nothing where the command kept no figures.
ChartData FirmBars(const std::optional<std::vector<LeagueRow>>& rows, ChartFigure figure, int round);

// One round of a market and its rows (nothing where it kept none).
struct RoundRows {
    int round = 0;
    std::optional<std::vector<LeagueRow>> rows;
};

// The lines of a market's rounds, in the order given, one per firm.
ChartData RoundLines(const std::vector<RoundRows>& rounds, ChartFigure figure);

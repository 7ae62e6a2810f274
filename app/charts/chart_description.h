// A chart told in words, for a screen reader: its title, the round marked as
// the one shown, then every bar or point as its tooltip reads it, or the
// sentence it shows where it has nothing to draw. Text only: the chart widget
// gives it as its accessible description.
#pragma once

#include <QString>

#include "app/charts/chart_data.h"

// "Profit/loss by firm, round 2. Firm 1, round 2: -120,848; Firm 2, round 2:
// 3,120.", "Profit/loss over the rounds. Marked: round 2, the round shown.
// Firm 1, round 1: -98,400; ..." and "Guests by firm, initialization. No
// figures kept for the initialization."
QString ChartDescription(const ChartData& data);

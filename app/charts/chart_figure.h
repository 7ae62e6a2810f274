// The figures a chart can show of a firm's round: profit/loss, total revenue,
// guests and share, with their names (and words for the command line) and
// each value as a number to draw and as the exact text to read. Plain: it
// reads a LeagueRow and knows no Qt; the window offers the choice and the
// charts draw the values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "record/markets/league_table.h"

enum class ChartFigure { ProfitLoss, TotalRevenue, Guests, Share };

// Every figure, in the order the window offers them.
inline constexpr ChartFigure ChartFigures[] = {ChartFigure::ProfitLoss, ChartFigure::TotalRevenue, ChartFigure::Guests,
                                               ChartFigure::Share};

// "Profit/loss", "Total revenue", "Guests", "Share": the choice's text and the
// start of a chart's title.
std::string FigureName(ChartFigure figure);
// The value axis's title: the name, with "(%)" for the share.
std::string FigureAxisTitle(ChartFigure figure);
// A short name for a file name: "profit-loss", "total-revenue", ...
std::string FigureFileName(ChartFigure figure);
// The figure a word of the command line names (--chart): "profit",
// "revenue", "guests" or "share"; nothing for any other.
std::optional<ChartFigure> FigureOfOptionWord(std::string_view word);
// Those words as a sentence lists them: "profit, revenue, guests or share".
std::string FigureOptionWords();
// Whether the figure is always a whole number, so that an axis needs no
// step below 1.
bool FigureIsWhole(ChartFigure figure);

struct FigureValue {
    double value = 0;
    // Exactly as recorded: "-120,848" for an amount, "33.33333333333333%"
    // for the share.
    std::string text;
};

// The figure of the row; nothing where the record holds none (the
// initialization has no round's figures) or holds no finite number.
std::optional<FigureValue> FigureOf(const LeagueRow& row, ChartFigure figure);

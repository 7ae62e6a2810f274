#include "app/charts/chart_figure.h"

#include <charconv>
#include <cmath>

#include "app/charts/grouped_number.h"

namespace {

std::optional<FigureValue> Whole(const std::optional<std::int64_t>& value)
{
    if (!value)
        return std::nullopt;
    return FigureValue{static_cast<double>(*value), GroupedInteger(*value)};
}

// The share as recorded; the league table keeps any text from_chars reads,
// which includes "inf" and "nan", and neither has a place on an axis.
std::optional<FigureValue> Share(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return FigureValue{value, text + "%"};
}

} // namespace

std::string FigureName(ChartFigure figure)
{
    switch (figure) {
    case ChartFigure::ProfitLoss:
        return "Profit/loss";
    case ChartFigure::TotalRevenue:
        return "Total revenue";
    case ChartFigure::Guests:
        return "Guests";
    case ChartFigure::Share:
        return "Share";
    }
    return std::string();
}

std::string FigureAxisTitle(ChartFigure figure)
{
    if (figure == ChartFigure::Share)
        return "Share (%)";
    return FigureName(figure);
}

std::string FigureFileName(ChartFigure figure)
{
    switch (figure) {
    case ChartFigure::ProfitLoss:
        return "profit-loss";
    case ChartFigure::TotalRevenue:
        return "total-revenue";
    case ChartFigure::Guests:
        return "guests";
    case ChartFigure::Share:
        return "share";
    }
    return std::string();
}

bool FigureIsWhole(ChartFigure figure)
{
    return figure != ChartFigure::Share;
}

std::optional<FigureValue> FigureOf(const LeagueRow& row, ChartFigure figure)
{
    switch (figure) {
    case ChartFigure::ProfitLoss:
        return Whole(row.profitLoss);
    case ChartFigure::TotalRevenue:
        return Whole(row.totalRevenue);
    case ChartFigure::Guests:
        return Whole(row.guests);
    case ChartFigure::Share:
        return Share(row.share);
    }
    return std::nullopt;
}

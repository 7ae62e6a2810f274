#include "app/charts/chart_figure.h"

#include <cmath>
#include <iterator>

#include "app/charts/grouped_number.h"
#include "record/markets/league_columns.h"

namespace {

// Each figure once: its column of figures.csv, its name, its axis's title,
// its part of a file name and its word on the command line.
struct FigureInfo {
    ChartFigure figure;
    const char* key;
    const char* name;
    const char* axisTitle;
    const char* fileName;
    const char* optionWord;
};

const FigureInfo Figures[] = {
    {ChartFigure::ProfitLoss, ProfitKey, "Profit/loss", "Profit/loss", "profit-loss", "profit"},
    {ChartFigure::TotalRevenue, TotalRevenueKey, "Total revenue", "Total revenue", "total-revenue", "revenue"},
    {ChartFigure::Guests, GuestsKey, "Guests", "Guests", "guests", "guests"},
    {ChartFigure::Share, ShareKey, "Share", "Share (%)", "share", "share"},
};

const FigureInfo& InfoOf(ChartFigure figure)
{
    for (const FigureInfo& info : Figures) {
        if (info.figure == figure)
            return info;
    }
    return Figures[0];
}

} // namespace

std::string FigureName(ChartFigure figure)
{
    return InfoOf(figure).name;
}

std::string FigureAxisTitle(ChartFigure figure)
{
    return InfoOf(figure).axisTitle;
}

std::string FigureFileName(ChartFigure figure)
{
    return InfoOf(figure).fileName;
}

std::optional<ChartFigure> FigureOfOptionWord(std::string_view word)
{
    for (const FigureInfo& info : Figures) {
        if (word == info.optionWord)
            return info.figure;
    }
    return std::nullopt;
}

std::string FigureOptionWords()
{
    std::string words;
    const std::size_t count = std::size(Figures);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            words += i + 1 == count ? " or " : ", ";
        words += Figures[i].optionWord;
    }
    return words;
}

bool FigureIsWhole(ChartFigure figure)
{
    return figure != ChartFigure::Share;
}

std::optional<FigureValue> FigureOf(const LeagueRow& row, ChartFigure figure)
{
    if (figure == ChartFigure::Share) {
        // The league table keeps any share a number can be read from, "inf"
        // and "nan" included, and neither has a place on an axis.
        const std::optional<double> share = row.shareValue();
        if (!share || !std::isfinite(*share))
            return std::nullopt;
        return FigureValue{*share, row.share + "%"};
    }
    const std::optional<std::int64_t> value = row.amount(InfoOf(figure).key);
    if (!value)
        return std::nullopt;
    return FigureValue{static_cast<double>(*value), GroupedInteger(*value)};
}

// What one chart shows: its kind, titles, categories (the one of the round
// shown marked) and one series per firm, each point with the exact text its
// tooltip gives, and the sentence to show where there is nothing to draw. Plain data for the chart to draw; building
// it from the record is chart_builder's, laying it out chart_layout's.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QVector>

struct ChartPoint {
    double value = 0;
    // The tooltip's line for the point, exact: "Firm 3, round 2: -120,848".
    QString tip;
    // The value alone as the tooltip gives it, "-120,848", for the chart's
    // table.
    QString text;
};

struct ChartSeries {
    // The firm, for its colour and marker (firm_palette.h).
    int firm = 0;
    // "Firm 3", in the legend and on the category axis of bars.
    QString name;
    // Lines: one per category, empty where the record has none. Bars: one,
    // the firm's bar.
    QVector<std::optional<ChartPoint>> points;
};

struct ChartData {
    enum class Kind { Bars, Lines };

    Kind kind = Kind::Bars;
    QString title;
    // The axes' titles: "Firm" or "Round" along the bottom, the figure's
    // name up the side.
    QString categoryTitle;
    QString valueTitle;
    // The labels along the bottom: the rounds for lines ("1", "2"); bars are
    // labelled with their series' names.
    QStringList categories;
    // Lines: the place of the round shown, marked on the chart; nothing
    // where none of the categories is.
    std::optional<int> markedCategory;
    QVector<ChartSeries> series;
    // Counts and whole amounts: no tick between two whole numbers.
    bool wholeNumbers = true;
    // Shown inside the chart when it has no point to draw.
    QString emptyText;

    // The number of places along the bottom: a bar per series, or a round.
    int categoryCount() const { return kind == Kind::Bars ? static_cast<int>(series.size()) : categories.size(); }
    // The label of a place along the bottom.
    QString categoryLabel(int index) const
    {
        return kind == Kind::Bars ? series.value(index).name : categories.value(index);
    }
    // The same, short, for a narrow place: a bar's firm number ("3") under
    // the axis title "Firm".
    QString shortCategoryLabel(int index) const
    {
        return kind == Kind::Bars ? QString::number(series.value(index).firm) : categories.value(index);
    }
    // The marked place along the bottom, where it is one of them.
    std::optional<int> marked() const
    {
        if (!markedCategory || *markedCategory < 0 || *markedCategory >= categoryCount())
            return std::nullopt;
        return markedCategory;
    }
    bool hasPoints() const
    {
        for (const ChartSeries& one : series) {
            for (const std::optional<ChartPoint>& point : one.points) {
                if (point)
                    return true;
            }
        }
        return false;
    }
};

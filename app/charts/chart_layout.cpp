#include "app/charts/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTransform>

#include "app/charts/grouped_number.h"
#include "app/game_text.h"

namespace {

// sin 45°: how much of a rising label's width goes down the chart.
constexpr qreal Diagonal = 0.70710678118654752;

QFont PixelFont(const QFont& font)
{
    QFont pixels = font;
    if (pixels.pixelSize() <= 0)
        pixels.setPixelSize(std::max(1, QFontInfo(font).pixelSize()));
    return pixels;
}

// How the labels along the bottom fit: level, rising at 45° for bars named
// "Firm 10" in narrow bands, short ("10") where even that does not fit, and
// then only every few.
struct CategoryLabels {
    bool rising = false;
    bool shortText = false;
    int every = 1;
    qreal height = 0;
};

// The sizes every part is laid out in, from the chart's font.
struct Measures {
    QFontMetricsF metrics;
    QFontMetricsF markMetrics; // of the marked category's label
    qreal line = 0;            // the height of a line of text
    qreal gap = 0;             // between a text and what it labels
    QRectF inner;              // the bounds less their padding
    qreal top = 0;             // the top of what comes below the title
};

// Where the plot, its axes and their labels went, and how the labels along
// the bottom fit.
struct PlotFit {
    QStringList tickTexts;
    CategoryLabels labels;
    qreal band = 0; // the width of each place along the bottom
};

void Place(ChartLayout& layout, PlacedText::Role role, const QString& text, QPointF origin, qreal angle, QRectF box,
           int flags)
{
    layout.texts.push_back(PlacedText{role, text, origin, angle, box, flags});
}

// The legend, for lines only, as bars carry their firm's name below them.
// Beside the plot, as a spreadsheet puts it, where one column fits in the
// height and takes at most a third of the width; else in rows below. Moves
// the plot's right or bottom edge out of its way.
void PlaceLegend(ChartLayout& layout, const ChartData& data, const Measures& m, qreal& right, qreal& bottom)
{
    const qreal line = m.line;
    const qreal gap = m.gap;
    const QRectF& inner = m.inner;
    const qreal entryHeight = std::ceil(line * 1.35);
    const qreal sampleWidth = std::ceil(line * 2.2);
    qreal nameWidth = 0;
    for (const ChartSeries& one : data.series)
        nameWidth = std::max(nameWidth, m.metrics.horizontalAdvance(one.name));
    const qreal entryWidth = std::ceil(sampleWidth + gap + nameWidth);
    const int entries = static_cast<int>(data.series.size());
    const bool beside = entries * entryHeight + line / 2 <= inner.bottom() - m.top && entryWidth <= inner.width() / 3;
    const int perRow = beside ? 1 : std::max(1, static_cast<int>((inner.width() + 2 * gap) / (entryWidth + 2 * gap)));
    const int rows = (entries + perRow - 1) / perRow;
    const qreal rowWidth = perRow * entryWidth + (perRow - 1) * 2 * gap;
    const QPointF start =
        beside ? QPointF(inner.right() - entryWidth, m.top + line / 2)
               : QPointF(inner.left() + (inner.width() - rowWidth) / 2, inner.bottom() - rows * entryHeight);
    layout.legendBox = QRectF(start, QSizeF(beside ? entryWidth : rowWidth, rows * entryHeight));
    for (int i = 0; i < entries; ++i) {
        const QPointF corner = start + QPointF((i % perRow) * (entryWidth + 2 * gap), (i / perRow) * entryHeight);
        const qreal middle = corner.y() + entryHeight / 2;
        const QLineF sample(corner.x(), middle, corner.x() + sampleWidth, middle);
        layout.legend.push_back(LegendEntry{i, sample, QRectF(corner, QSizeF(entryWidth, entryHeight))});
        Place(layout, PlacedText::Role::Legend, data.series[i].name, {}, 0,
              QRectF(sample.x2() + gap, middle - line / 2, nameWidth, line), Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (beside)
        right = layout.legendBox.left() - 2 * gap;
    else
        bottom = layout.legendBox.top() - gap;
}

// The plot up to right and bottom, and the ticks of its value axis: the
// plot's height sets how many ticks fit, the ticks' labels its left edge,
// its width how the labels along the bottom fit, and they its height again;
// a few rounds settle it.
PlotFit FitPlot(ChartLayout& layout, const ChartData& data, const Measures& m, qreal right, qreal bottom)
{
    const qreal line = m.line;
    const qreal gap = m.gap;
    const int count = data.categoryCount();
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const ChartSeries& one : data.series) {
        for (const std::optional<ChartPoint>& point : one.points) {
            if (!point)
                continue;
            low = std::min(low, point->value);
            high = std::max(high, point->value);
        }
    }
    qreal widest = 0;
    qreal widestShort = 0;
    for (int i = 0; i < count; ++i) {
        const QFontMetricsF& metrics = i == data.marked() ? m.markMetrics : m.metrics;
        widest = std::max(widest, metrics.horizontalAdvance(data.categoryLabel(i)));
        widestShort = std::max(widestShort, metrics.horizontalAdvance(data.shortCategoryLabel(i)));
    }

    PlotFit fit{{}, CategoryLabels{false, false, 1, line}, 0};
    for (int pass = 0; pass < 4; ++pass) {
        const qreal plotTop = m.top + line / 2;
        const qreal plotBottom = bottom - line - gap - fit.labels.height - gap - layout.tickLength;
        const int intervals = std::clamp(static_cast<int>((plotBottom - plotTop) / (line * 1.6)), 2, 10);
        layout.ticks = ChooseAxisTicks(low, high, data.kind == ChartData::Kind::Bars, data.wholeNumbers, intervals);
        fit.tickTexts.clear();
        qreal tickWidth = 0;
        for (double value : layout.ticks.values) {
            fit.tickTexts << FormedText(GroupedNumber(value, layout.ticks.decimals));
            tickWidth = std::max(tickWidth, m.metrics.horizontalAdvance(fit.tickTexts.back()));
        }
        const qreal plotLeft = m.inner.left() + line + gap + std::ceil(tickWidth) + gap + layout.tickLength;
        layout.plot = QRectF(QPointF(plotLeft, plotTop), QPointF(right, plotBottom));
        fit.band = layout.plot.width() / count;
        CategoryLabels fitted{false, false, 1, line};
        if (widest + 2 * gap > fit.band) {
            if (data.kind == ChartData::Kind::Bars && fit.band * Diagonal >= line * 1.1)
                fitted = CategoryLabels{true, false, 1, std::ceil(Diagonal * (widest + line))};
            else
                fitted = CategoryLabels{
                    false, true, static_cast<int>(std::ceil((widestShort + line / 4) / std::max<qreal>(fit.band, 1))),
                    line};
        }
        const bool settled = fitted.height == fit.labels.height;
        fit.labels = fitted;
        if (settled)
            break;
    }
    return fit;
}

// The axes' labels and titles: the ticks up the side, the labels along the
// bottom with their tick marks, the two titles.
void PlaceAxes(ChartLayout& layout, const ChartData& data, const Measures& m, const PlotFit& fit, qreal bottom)
{
    const qreal line = m.line;
    const qreal gap = m.gap;
    const QRectF& plot = layout.plot;
    for (int i = 0; i < fit.tickTexts.size(); ++i) {
        const qreal y = layout.yOf(layout.ticks.values[static_cast<std::size_t>(i)]);
        const qreal width = plot.left() - layout.tickLength - gap - m.inner.left() - line - gap;
        Place(layout, PlacedText::Role::ValueTick, fit.tickTexts[i], {}, 0,
              QRectF(plot.left() - layout.tickLength - gap - width, y - line / 2, width, line),
              Qt::AlignRight | Qt::AlignVCenter);
    }
    const qreal titleWidth = plot.height();
    Place(layout, PlacedText::Role::ValueTitle, m.metrics.elidedText(data.valueTitle, Qt::ElideRight, titleWidth),
          QPointF(m.inner.left(), plot.center().y()), -90, QRectF(-titleWidth / 2, 0, titleWidth, line),
          Qt::AlignCenter);
    Place(layout, PlacedText::Role::CategoryTitle,
          m.metrics.elidedText(data.categoryTitle, Qt::ElideRight, plot.width()), {}, 0,
          QRectF(plot.left(), bottom - line, plot.width(), line), Qt::AlignCenter);

    const int count = data.categoryCount();
    const qreal labelTop = plot.bottom() + layout.tickLength + gap;
    const std::optional<int> marked = data.marked();
    // A band over the one round there is would only tint the plot: its
    // label alone marks it.
    if (marked && count > 1)
        layout.markedBand = QRectF(plot.left() + *marked * fit.band, plot.top(), fit.band, plot.height());
    for (int i = 0; i < count; ++i) {
        const qreal middle = plot.left() + (i + 0.5) * fit.band;
        if (data.kind == ChartData::Kind::Bars)
            layout.categoryTicks << plot.left() + i * fit.band;
        else
            layout.categoryTicks << middle;
        // Where only every few labels fit, the marked one is always among
        // them, and those too near it give way.
        const bool isMarked = i == marked;
        const bool nearMarked = marked && std::abs(i - *marked) < fit.labels.every;
        if (!isMarked && (i % fit.labels.every != 0 || nearMarked))
            continue;
        const QString text = fit.labels.shortText ? data.shortCategoryLabel(i) : data.categoryLabel(i);
        const qreal width = (isMarked ? m.markMetrics : m.metrics).horizontalAdvance(text);
        if (fit.labels.rising)
            Place(layout, PlacedText::Role::CategoryLabel, text, QPointF(middle, labelTop + line * 0.36), -45,
                  QRectF(-width, -line / 2, width, line), Qt::AlignRight | Qt::AlignVCenter);
        else
            Place(layout, PlacedText::Role::CategoryLabel, text, {}, 0,
                  QRectF(middle - width / 2, labelTop, width, line), Qt::AlignCenter);
        layout.texts.back().marked = isMarked;
    }
    if (data.kind == ChartData::Kind::Bars)
        layout.categoryTicks << plot.right();
}

// Every bar and point in the plot: a bar in its series' place, a point of a
// line in its round's.
void PlacePoints(ChartLayout& layout, const ChartData& data, const Measures& m, qreal band)
{
    const QRectF& plot = layout.plot;
    const int count = data.categoryCount();
    const qreal zero = layout.yOf(0);
    const qreal barWidth = std::min(band * 0.7, m.line * 4);
    for (int s = 0; s < data.series.size(); ++s) {
        const QVector<std::optional<ChartPoint>>& values = data.series[s].points;
        for (int i = 0; i < values.size(); ++i) {
            if (!values[i])
                continue;
            const qreal y = layout.yOf(values[i]->value);
            if (data.kind == ChartData::Kind::Lines) {
                if (i < count)
                    layout.points.push_back(PlacedPoint{s, i, QPointF(plot.left() + (i + 0.5) * band, y), QRectF()});
                continue;
            }
            // A bar stands in its series' place, one point each.
            if (i > 0)
                continue;
            const qreal middle = plot.left() + (s + 0.5) * band;
            const QRectF bar(QPointF(middle - barWidth / 2, std::min(y, zero)),
                             QPointF(middle + barWidth / 2, std::max(y, zero)));
            layout.points.push_back(PlacedPoint{s, i, QPointF(middle, y), bar});
        }
    }
}

} // namespace

QPolygonF PlacedText::shape() const
{
    QTransform turn;
    turn.translate(origin.x(), origin.y());
    turn.rotate(angle);
    return turn.map(QPolygonF(box));
}

ChartLayout::ChartLayout(const ChartData& data, const QRectF& area, const QFont& baseFont)
    : font(PixelFont(baseFont)), titleFont(font), markFont(font), bounds(area)
{
    titleFont.setBold(true);
    titleFont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * 1.15))));
    markFont.setBold(true);
    const QFontMetricsF metrics(font);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal line = metrics.height();
    const qreal pad = std::ceil(line * 0.6);
    const qreal gap = std::ceil(line * 0.3);
    tickLength = std::ceil(line * 0.35);
    markerSize = std::max<qreal>(7, std::round(line * 0.6));
    lineWidth = std::max<qreal>(2, std::round(line / 6));

    const QRectF inner = bounds.adjusted(pad, pad, -pad, -pad);
    const QRectF titleBox(inner.left(), inner.top(), inner.width(), titleMetrics.height());
    Place(*this, PlacedText::Role::Title, titleMetrics.elidedText(data.title, Qt::ElideRight, titleBox.width()), {}, 0,
          titleBox, Qt::AlignHCenter | Qt::AlignTop);
    const Measures measures{metrics, QFontMetricsF(markFont), line, gap, inner, titleBox.bottom() + 2 * gap};

    if (!data.hasPoints() || data.categoryCount() == 0 || inner.bottom() - measures.top < 4 * line) {
        const QRectF box(inner.left(), measures.top, inner.width(), std::max<qreal>(0, inner.bottom() - measures.top));
        Place(*this, PlacedText::Role::Empty, data.emptyText, {}, 0, box, Qt::AlignCenter | Qt::TextWordWrap);
        return;
    }
    qreal right = inner.right();
    qreal bottom = inner.bottom();
    if (data.kind == ChartData::Kind::Lines)
        PlaceLegend(*this, data, measures, right, bottom);
    const PlotFit fit = FitPlot(*this, data, measures, right, bottom);
    if (plot.width() < 2 * line || plot.height() < 2 * line) {
        // No room for a plot: the title alone.
        texts.resize(1);
        legend.clear();
        legendBox = QRectF();
        return;
    }
    drawn = true;
    PlaceAxes(*this, data, measures, fit, bottom);
    PlacePoints(*this, data, measures, fit.band);
}

qreal ChartLayout::yOf(double value) const
{
    const double low = ticks.values.front();
    const double high = ticks.values.back();
    return plot.bottom() - (value - low) / (high - low) * plot.height();
}

QVector<PlacedPoint> ChartLayout::pointsAt(const QPointF& position) const
{
    QVector<PlacedPoint> found;
    for (const PlacedPoint& point : points) {
        if (point.bar.isNull())
            continue;
        // A bar of nearly nothing is still as tall as a marker to the pointer.
        QRectF reach = point.bar;
        if (reach.height() < markerSize)
            reach.adjust(0, -(markerSize - reach.height()) / 2, 0, (markerSize - reach.height()) / 2);
        if (reach.contains(position))
            found.push_back(point);
    }
    if (!found.isEmpty())
        return found;

    const qreal reach = std::max(markerSize, QFontMetricsF(font).height() * 0.8);
    qreal nearest = std::numeric_limits<qreal>::infinity();
    for (const PlacedPoint& point : points) {
        if (point.bar.isNull())
            nearest = std::min(nearest, QLineF(point.at, position).length());
    }
    if (nearest > reach)
        return found;
    for (const PlacedPoint& point : points) {
        if (point.bar.isNull() && QLineF(point.at, position).length() <= nearest + 1)
            found.push_back(point);
    }
    std::stable_sort(found.begin(), found.end(), [&](const PlacedPoint& a, const PlacedPoint& b) {
        return QLineF(a.at, position).length() < QLineF(b.at, position).length();
    });
    return found;
}

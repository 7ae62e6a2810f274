#include "app/charts/chart_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTransform>

#include "app/charts/grouped_number.h"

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

} // namespace

QPolygonF PlacedText::shape() const
{
    QTransform turn;
    turn.translate(origin.x(), origin.y());
    turn.rotate(angle);
    return turn.map(QPolygonF(box));
}

ChartLayout::ChartLayout(const ChartData& data, const QRectF& area, const QFont& baseFont)
    : font(PixelFont(baseFont)), titleFont(font), bounds(area)
{
    titleFont.setBold(true);
    titleFont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * 1.15))));
    const QFontMetricsF metrics(font);
    const QFontMetricsF titleMetrics(titleFont);
    const qreal line = metrics.height();
    const qreal pad = std::ceil(line * 0.6);
    const qreal gap = std::ceil(line * 0.3);
    tickLength = std::ceil(line * 0.35);
    markerSize = std::max<qreal>(7, std::round(line * 0.6));
    lineWidth = std::max<qreal>(2, std::round(line / 6));

    const QRectF inner = bounds.adjusted(pad, pad, -pad, -pad);
    auto place = [&](PlacedText::Role role, const QString& text, QPointF origin, qreal angle, QRectF box, int flags) {
        texts.push_back(PlacedText{role, text, origin, angle, box, flags});
    };
    const QRectF titleBox(inner.left(), inner.top(), inner.width(), titleMetrics.height());
    place(PlacedText::Role::Title, titleMetrics.elidedText(data.title, Qt::ElideRight, titleBox.width()), {}, 0,
          titleBox, Qt::AlignHCenter | Qt::AlignTop);
    const qreal top = titleBox.bottom() + 2 * gap;

    const int count = data.categoryCount();
    if (!data.hasPoints() || count == 0 || inner.bottom() - top < 4 * line) {
        const QRectF box(inner.left(), top, inner.width(), std::max<qreal>(0, inner.bottom() - top));
        place(PlacedText::Role::Empty, data.emptyText, {}, 0, box, Qt::AlignCenter | Qt::TextWordWrap);
        return;
    }

    // The legend: lines only, as bars carry their firm's name below them.
    // Beside the plot, as a spreadsheet puts it, where one column fits in
    // the height and takes at most a third of the width; else in rows below.
    qreal right = inner.right();
    qreal bottom = inner.bottom();
    if (data.kind == ChartData::Kind::Lines) {
        const qreal entryHeight = std::ceil(line * 1.35);
        const qreal sampleWidth = std::ceil(line * 2.2);
        qreal nameWidth = 0;
        for (const ChartSeries& one : data.series)
            nameWidth = std::max(nameWidth, metrics.horizontalAdvance(one.name));
        const qreal entryWidth = std::ceil(sampleWidth + gap + nameWidth);
        const int entries = static_cast<int>(data.series.size());
        const bool beside = entries * entryHeight + line / 2 <= inner.bottom() - top && entryWidth <= inner.width() / 3;
        const int perRow =
            beside ? 1 : std::max(1, static_cast<int>((inner.width() + 2 * gap) / (entryWidth + 2 * gap)));
        const int rows = (entries + perRow - 1) / perRow;
        const qreal rowWidth = perRow * entryWidth + (perRow - 1) * 2 * gap;
        const QPointF start =
            beside ? QPointF(inner.right() - entryWidth, top + line / 2)
                   : QPointF(inner.left() + (inner.width() - rowWidth) / 2, inner.bottom() - rows * entryHeight);
        legendBox = QRectF(start, QSizeF(beside ? entryWidth : rowWidth, rows * entryHeight));
        for (int i = 0; i < entries; ++i) {
            const QPointF corner = start + QPointF((i % perRow) * (entryWidth + 2 * gap), (i / perRow) * entryHeight);
            const qreal middle = corner.y() + entryHeight / 2;
            const QLineF sample(corner.x(), middle, corner.x() + sampleWidth, middle);
            legend.push_back(LegendEntry{i, sample, QRectF(corner, QSizeF(entryWidth, entryHeight))});
            place(PlacedText::Role::Legend, data.series[i].name, {}, 0,
                  QRectF(sample.x2() + gap, middle - line / 2, nameWidth, line), Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (beside)
            right = legendBox.left() - 2 * gap;
        else
            bottom = legendBox.top() - gap;
    }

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
        widest = std::max(widest, metrics.horizontalAdvance(data.categoryLabel(i)));
        widestShort = std::max(widestShort, metrics.horizontalAdvance(data.shortCategoryLabel(i)));
    }

    // The plot's height sets how many ticks fit, the ticks' labels its left
    // edge, its width how the labels along the bottom fit, and they its
    // height again: a few rounds settle it.
    QStringList tickTexts;
    CategoryLabels labels{false, false, 1, line};
    qreal band = 0;
    for (int pass = 0; pass < 4; ++pass) {
        const qreal plotTop = top + line / 2;
        const qreal plotBottom = bottom - line - gap - labels.height - gap - tickLength;
        const int intervals = std::clamp(static_cast<int>((plotBottom - plotTop) / (line * 1.6)), 2, 10);
        ticks = ChooseAxisTicks(low, high, data.kind == ChartData::Kind::Bars, data.wholeNumbers, intervals);
        tickTexts.clear();
        qreal tickWidth = 0;
        for (double value : ticks.values) {
            tickTexts << QString::fromStdString(GroupedNumber(value, ticks.decimals));
            tickWidth = std::max(tickWidth, metrics.horizontalAdvance(tickTexts.back()));
        }
        const qreal plotLeft = inner.left() + line + gap + std::ceil(tickWidth) + gap + tickLength;
        plot = QRectF(QPointF(plotLeft, plotTop), QPointF(right, plotBottom));
        band = plot.width() / count;
        CategoryLabels fitted{false, false, 1, line};
        if (widest + 2 * gap > band) {
            if (data.kind == ChartData::Kind::Bars && band * Diagonal >= line * 1.1)
                fitted = CategoryLabels{true, false, 1, std::ceil(Diagonal * (widest + line))};
            else
                fitted = CategoryLabels{
                    false, true, static_cast<int>(std::ceil((widestShort + line / 4) / std::max<qreal>(band, 1))),
                    line};
        }
        const bool settled = fitted.height == labels.height;
        labels = fitted;
        if (settled)
            break;
    }
    if (plot.width() < 2 * line || plot.height() < 2 * line) {
        texts.resize(1);
        legend.clear();
        legendBox = QRectF();
        return;
    }
    drawn = true;

    for (int i = 0; i < tickTexts.size(); ++i) {
        const qreal y = yOf(ticks.values[static_cast<std::size_t>(i)]);
        const qreal width = plot.left() - tickLength - gap - inner.left() - line - gap;
        place(PlacedText::Role::ValueTick, tickTexts[i], {}, 0,
              QRectF(plot.left() - tickLength - gap - width, y - line / 2, width, line),
              Qt::AlignRight | Qt::AlignVCenter);
    }
    const qreal titleWidth = plot.height();
    place(PlacedText::Role::ValueTitle, metrics.elidedText(data.valueTitle, Qt::ElideRight, titleWidth),
          QPointF(inner.left(), plot.center().y()), -90, QRectF(-titleWidth / 2, 0, titleWidth, line), Qt::AlignCenter);
    place(PlacedText::Role::CategoryTitle, metrics.elidedText(data.categoryTitle, Qt::ElideRight, plot.width()), {}, 0,
          QRectF(plot.left(), bottom - line, plot.width(), line), Qt::AlignCenter);

    const qreal labelTop = plot.bottom() + tickLength + gap;
    for (int i = 0; i < count; ++i) {
        const qreal middle = plot.left() + (i + 0.5) * band;
        if (data.kind == ChartData::Kind::Bars)
            categoryTicks << plot.left() + i * band;
        else
            categoryTicks << middle;
        if (i % labels.every != 0)
            continue;
        const QString text = labels.shortText ? data.shortCategoryLabel(i) : data.categoryLabel(i);
        const qreal width = metrics.horizontalAdvance(text);
        if (labels.rising)
            place(PlacedText::Role::CategoryLabel, text, QPointF(middle, labelTop + line * 0.36), -45,
                  QRectF(-width, -line / 2, width, line), Qt::AlignRight | Qt::AlignVCenter);
        else
            place(PlacedText::Role::CategoryLabel, text, {}, 0, QRectF(middle - width / 2, labelTop, width, line),
                  Qt::AlignCenter);
    }
    if (data.kind == ChartData::Kind::Bars)
        categoryTicks << plot.right();

    const qreal zero = yOf(0);
    const qreal barWidth = std::min(band * 0.7, line * 4);
    for (int s = 0; s < data.series.size(); ++s) {
        const QVector<std::optional<ChartPoint>>& values = data.series[s].points;
        for (int i = 0; i < values.size(); ++i) {
            if (!values[i])
                continue;
            const qreal y = yOf(values[i]->value);
            if (data.kind == ChartData::Kind::Lines) {
                if (i < count)
                    points.push_back(PlacedPoint{s, i, QPointF(plot.left() + (i + 0.5) * band, y), QRectF()});
                continue;
            }
            // A bar stands in its series' place, one point each.
            if (i > 0)
                continue;
            const qreal middle = plot.left() + (s + 0.5) * band;
            const QRectF bar(QPointF(middle - barWidth / 2, std::min(y, zero)),
                             QPointF(middle + barWidth / 2, std::max(y, zero)));
            points.push_back(PlacedPoint{s, i, QPointF(middle, y), bar});
        }
    }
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

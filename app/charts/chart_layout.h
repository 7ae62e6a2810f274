// Where each part of a chart goes in a rectangle at a font: the title, the
// plot with its ticks, the labels and titles of both axes, the legend, every
// bar and point, the band of the round shown; and which points lie under a
// position, for the tooltip. Geometry only: chart_painter paints it; it
// paints nothing.
#pragma once

#include <QFont>
#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QVector>

#include "app/charts/axis_ticks.h"
#include "app/charts/chart_data.h"

// A text and where it goes: box in a frame turned by angle degrees (0 for
// level text, -90 reading upwards, -45 rising) about origin.
struct PlacedText {
    enum class Role { Title, ValueTick, ValueTitle, CategoryLabel, CategoryTitle, Legend, Empty };

    Role role = Role::Title;
    QString text;
    QPointF origin;
    qreal angle = 0;
    QRectF box;
    int flags = 0; // Qt::AlignmentFlag and Qt::TextFlag
    // The label of the round shown, set in ChartLayout::markFont.
    bool marked = false;

    // The box as it lies on the chart.
    QPolygonF shape() const;
};

// A bar or a point of series `series` at category `index`.
struct PlacedPoint {
    int series = 0;
    int index = 0;
    QPointF at; // the point, or the middle of the bar's end
    QRectF bar; // bars only
};

struct LegendEntry {
    int series = 0;
    QLineF sample; // a stretch of line with the marker in its middle
    QRectF box;    // the sample and the name
};

class ChartLayout {
public:
    ChartLayout(const ChartData& data, const QRectF& bounds, const QFont& font);

    // The font the chart is laid out and drawn at, sized in pixels so that
    // a picture file comes out as the screen shows it; the title's is bold.
    QFont font;
    QFont titleFont;
    // The label of the marked category: the chart's font, bold.
    QFont markFont;
    QRectF bounds;
    // False where there is no point to draw, or no room: then only the
    // title and the empty text are placed.
    bool drawn = false;
    QRectF plot;
    AxisTicks ticks;
    QVector<PlacedText> texts;
    QVector<PlacedPoint> points;
    QVector<LegendEntry> legend;
    QRectF legendBox;
    // Tick marks below the category axis, at these x.
    QVector<qreal> categoryTicks;
    // The band of the plot over the marked category (ChartData::marked),
    // shaded behind the lines; null where none is marked.
    QRectF markedBand;
    qreal tickLength = 0;
    qreal markerSize = 0;
    qreal lineWidth = 0;

    // The y of a value on the value axis.
    qreal yOf(double value) const;
    // The points under a position, nearest first: a bar whose shape holds it,
    // or each point within a marker's reach whose distance is the nearest's
    // (points of equal value lie on each other).
    QVector<PlacedPoint> pointsAt(const QPointF& position) const;
};

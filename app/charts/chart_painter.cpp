/*
 * Turns a finished ChartLayout into QPainter calls, or draws one firm's marker by itself.
 * PaintChart works from back to front: paper, marked band, texts, gridlines and axes, then bars,
 * lines, markers and last the legend, so the order of its blocks decides what covers what.
 * Colours, marker shapes and dashes come from FirmStyleOf by firm number. Points and legend
 * entries name their series by index, so the layout must have been made from the same ChartData.
 * Both public functions leave the painter's state as they found it.
 */
#include "app/charts/chart_painter.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

#include "app/charts/firm_palette.h"

namespace {

const QColor Paper(255, 255, 255);
const QColor Ink(0, 0, 0);
const QColor Axis(64, 64, 64);
const QColor Grid(217, 217, 217);
// The outline of markers and bars, which keeps the light sand and cyan
// visible on white.
const QColor Outline(51, 51, 51);
// The band behind the round shown: pale enough for the gridlines, the lines
// and their markers to show through it, printed or in grey.
const QColor MarkedBand(226, 232, 240);

QColor ColourOfFirm(int firm)
{
    const FirmStyle style = FirmStyleOf(firm);
    return QColor(style.colour.red, style.colour.green, style.colour.blue);
}

// The corners of a regular shape of the given number of points, starting
// straight up (or at an angle from it), radius from the centre.
QPolygonF Regular(const QPointF& centre, qreal radius, int corners, qreal startDegrees)
{
    QPolygonF shape;
    for (int i = 0; i < corners; ++i) {
        // The y axis points down, so the minus before the cosine puts angle 0 at the top and lets
        // angles grow clockwise: a start of 90 puts the first corner to the right, 270 to the
        // left.
        const qreal angle = (startDegrees + 360.0 * i / corners) * std::numbers::pi / 180;
        shape << centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
    }
    return shape;
}

// A plus of arms a third of its width thick, turned by the given degrees.
QPolygonF PlusShape(const QPointF& centre, qreal radius, qreal degrees)
{
    const qreal arm = radius * 0.36;
    const QPointF corners[] = {{-arm, -radius}, {arm, -radius}, {arm, -arm},     {radius, -arm},
                               {radius, arm},   {arm, arm},     {arm, radius},   {-arm, radius},
                               {-arm, arm},     {-radius, arm}, {-radius, -arm}, {-arm, -arm}};
    QTransform turn;
    // Qt applies the last transform first: each corner is turned about the shape's own middle,
    // then moved to the centre. The other order would swing the shape around the painter's origin.
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    QPolygonF shape;
    for (const QPointF& corner : corners)
        shape << turn.map(corner);
    return shape;
}

QPolygonF StarShape(const QPointF& centre, qreal radius)
{
    QPolygonF shape;
    for (int i = 0; i < 10; ++i) {
        const qreal angle = 36.0 * i * std::numbers::pi / 180;
        const qreal reach = i % 2 == 0 ? radius * 1.15 : radius * 0.5;
        shape << centre + QPointF(reach * std::sin(angle), -reach * std::cos(angle));
    }
    return shape;
}

void PaintText(QPainter& painter, const PlacedText& text)
{
    // The box is given in the text's own frame, so the painter moves to the origin before it
    // turns. Restoring keeps the next text out of this frame.
    painter.save();
    painter.translate(text.origin);
    painter.rotate(text.angle);
    painter.drawText(text.box, text.flags, text.text);
    painter.restore();
}

// The pen of a series' line or of its casing (see PaintLine), dashed for the
// market's average. Qt counts dashes in pen widths; the casing is the unit,
// so that its dashes and the line's lie on each other.
QPen SeriesPen(int firm, const QColor& colour, qreal width, const ChartLayout& layout)
{
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (FirmStyleOf(firm).dashed) {
        const qreal unit = layout.lineWidth + 2;
        // Round caps would lengthen the casing's dashes more than the line's. With a lineWidth of
        // 2 the unit is 4: the casing's pattern is 3 and 2 widths of 4, the line's 6 and 4 widths
        // of 2, so both have dashes of 12 and gaps of 8.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({3 * unit / width, 2 * unit / width});
    }
    return pen;
}

// A series' line, cased in a darker edge so that a light colour stands out
// from white; a missing point breaks it.
void PaintLine(QPainter& painter, const ChartLayout& layout, int series, int firm, const QColor& colour)
{
    QVector<QPolygonF> pieces(1);
    int last = -2;
    for (const PlacedPoint& point : layout.points) {
        if (point.series != series)
            continue;
        // This needs a series' points in rising category order. Indexes 0, 1, 3 give the pieces
        // {0, 1} and {3}; a piece of one point paints no line, so only its marker shows. The test
        // for an empty piece keeps the first point from starting a second one.
        if (point.index != last + 1 && !pieces.back().isEmpty())
            pieces.push_back(QPolygonF());
        pieces.back() << point.at;
        last = point.index;
    }
    for (const QPolygonF& piece : pieces) {
        painter.setPen(SeriesPen(firm, colour.darker(160), layout.lineWidth + 2, layout));
        painter.drawPolyline(piece);
        painter.setPen(SeriesPen(firm, colour, layout.lineWidth, layout));
        painter.drawPolyline(piece);
    }
}

} // namespace

void PaintMarker(QPainter& painter, int firm, const QPointF& centre, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Outline, std::max<qreal>(1, size / 10)));
    painter.setBrush(ColourOfFirm(firm));
    const qreal radius = size / 2;
    switch (FirmStyleOf(firm).marker) {
    case MarkerShape::Circle:
        painter.drawEllipse(centre, radius, radius);
        break;
    case MarkerShape::Square:
        painter.drawRect(QRectF(centre - QPointF(radius * 0.85, radius * 0.85), QSizeF(size * 0.85, size * 0.85)));
        break;
    case MarkerShape::TriangleUp:
        // A triangle's corners lie twice as far from its centre as its sides, so it is shifted
        // away from its tip: at radius 10 it spans 10 above to 7.25 below, not 11.5 and 5.75. The
        // other triangles do likewise.
        painter.drawPolygon(Regular(centre + QPointF(0, radius * 0.15), radius * 1.15, 3, 0));
        break;
    case MarkerShape::Diamond:
        painter.drawPolygon(Regular(centre, radius * 1.15, 4, 0));
        break;
    case MarkerShape::TriangleDown:
        painter.drawPolygon(Regular(centre - QPointF(0, radius * 0.15), radius * 1.15, 3, 180));
        break;
    case MarkerShape::Cross:
        painter.drawPolygon(PlusShape(centre, radius * 1.15, 45));
        break;
    case MarkerShape::Plus:
        painter.drawPolygon(PlusShape(centre, radius * 1.05, 0));
        break;
    case MarkerShape::Star:
        painter.drawPolygon(StarShape(centre, radius));
        break;
    case MarkerShape::TriangleLeft:
        painter.drawPolygon(Regular(centre + QPointF(radius * 0.15, 0), radius * 1.15, 3, 270));
        break;
    case MarkerShape::TriangleRight:
        painter.drawPolygon(Regular(centre - QPointF(radius * 0.15, 0), radius * 1.15, 3, 90));
        break;
    case MarkerShape::Dot:
        painter.drawEllipse(centre, radius * 0.6, radius * 0.6);
        break;
    }
    painter.restore();
}

void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartData& data)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(layout.bounds, Paper);
    if (layout.drawn && !layout.markedBand.isNull())
        painter.fillRect(layout.markedBand, MarkedBand);
    painter.setPen(Ink);
    for (const PlacedText& text : layout.texts) {
        if (text.role == PlacedText::Role::Title)
            painter.setFont(layout.titleFont);
        else
            painter.setFont(text.marked ? layout.markFont : layout.font);
        PaintText(painter, text);
    }
    // The title and the empty text are painted by now. The code below takes the first and last
    // tick, so it needs at least one.
    if (!layout.drawn) {
        painter.restore();
        return;
    }

    // Gridlines at every tick, then the axes and the zero line over them.
    const QRectF& plot = layout.plot;
    // Without antialiasing, level and upright lines at rounded positions stay sharp instead of
    // being smeared over two rows of pixels. It is switched on again for the slanted lines and
    // markers.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (double value : layout.ticks.values) {
        const qreal y = std::round(layout.yOf(value));
        painter.setPen(QPen(Grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(QPen(Axis, 1));
        painter.drawLine(QPointF(plot.left() - layout.tickLength, y), QPointF(plot.left(), y));
    }
    painter.setPen(QPen(Axis, 1));
    painter.drawLine(QPointF(plot.left(), plot.top()), QPointF(plot.left(), plot.bottom()));
    painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    for (qreal x : layout.categoryTicks) {
        painter.drawLine(QPointF(std::round(x), plot.bottom()),
                         QPointF(std::round(x), plot.bottom() + layout.tickLength));
    }
    // Relies on ticks in rising order. From -100 to 100 the zero line crosses the plot; with ticks
    // from 0 up it is left out.
    if (layout.ticks.values.front() < 0 && layout.ticks.values.back() >= 0) {
        const qreal zero = std::round(layout.yOf(0));
        painter.setPen(QPen(Ink, 1));
        painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    }
    painter.setRenderHint(QPainter::Antialiasing);

    for (const PlacedPoint& point : layout.points) {
        // isNull holds only where width and height are both zero, so a bar with a width but no
        // height is still painted here and gets no marker below.
        if (point.bar.isNull())
            continue;
        const QColor colour = ColourOfFirm(data.series[point.series].firm);
        painter.setPen(QPen(Outline, 1));
        painter.setBrush(colour);
        painter.drawRect(point.bar);
    }
    for (int s = 0; s < data.series.size(); ++s) {
        if (data.kind == ChartData::Kind::Lines)
            PaintLine(painter, layout, s, data.series[s].firm, ColourOfFirm(data.series[s].firm));
    }
    for (const PlacedPoint& point : layout.points) {
        if (point.bar.isNull())
            PaintMarker(painter, data.series[point.series].firm, point.at, layout.markerSize);
    }
    for (const LegendEntry& entry : layout.legend) {
        const int firm = data.series[entry.series].firm;
        const QColor colour = ColourOfFirm(firm);
        // The same pens and marker as in the plot, so casing and dashes match. The names beside
        // the samples were painted with the texts.
        painter.setPen(SeriesPen(firm, colour.darker(160), layout.lineWidth + 2, layout));
        painter.drawLine(entry.sample);
        painter.setPen(SeriesPen(firm, colour, layout.lineWidth, layout));
        painter.drawLine(entry.sample);
        PaintMarker(painter, firm, entry.sample.center(), layout.markerSize);
    }
    painter.restore();
}

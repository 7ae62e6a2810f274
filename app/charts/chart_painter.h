// Paints a laid-out chart with QPainter on any device: the chart widget, a PNG
// image, an SVG generator. Always dark on white, as a spreadsheet's chart is
// and as the firms' palette is chosen for. It places nothing itself: the
// places are chart_layout's.
#pragma once

#include <QPointF>

#include "app/charts/chart_data.h"
#include "app/charts/chart_layout.h"

class QPainter;

// The whole chart: background, gridlines, axes, bars or lines with their
// markers, texts and legend.
void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartData& data);

// A firm's marker in its colour, size pixels across, centred at centre; the
// projector's table shows it beside each firm's name.
void PaintMarker(QPainter& painter, int firm, const QPointF& centre, qreal size);

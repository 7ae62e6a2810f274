// Paints a laid-out chart with QPainter on any device: the chart widget, a PNG
// image, an SVG generator. Always dark on white, as a spreadsheet's chart is
// and as the firms' palette is chosen for. It places nothing itself: the
// places are chart_layout's.
#pragma once

#include <QColor>
#include <QPointF>

#include "app/charts/chart_data.h"
#include "app/charts/chart_layout.h"

class QPainter;

// The whole chart: background, gridlines, axes, bars or lines with their
// markers, texts and legend.
void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartData& data);

// A firm's colour and its marker, size pixels across, centred at centre;
// the projector's table shows them beside each firm's name.
QColor ColourOfFirm(int firm);
void PaintMarker(QPainter& painter, int firm, const QPointF& centre, qreal size);

// A chart's values as a table, for a reader who wants the numbers or cannot
// see the chart ("Show as table" in the results window): a row per firm, a
// column per round of a line chart or the one figure of a bar chart, each
// cell the value as the chart's tooltip gives it, empty where the chart has
// no point; a chart with nothing to draw is the one cell of its sentence. It
// reads no record; it shows the chart it is given.
#pragma once

#include <QTableWidget>

#include "app/charts/chart_data.h"

class ChartTable : public QTableWidget {
    Q_OBJECT

public:
    explicit ChartTable(QWidget* parent = nullptr);

    void setData(const ChartData& chart);

    // As large as the chart it stands for, so that showing it moves nothing.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

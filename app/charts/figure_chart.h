// The chart widget of the results window and the projector: draws the chart
// it is given (bars or lines, see chart_data.h) at its size and font, with the
// exact value under the pointer as a tooltip, and for a screen reader the
// role of a chart with every value in its description. It reads no record and
// chooses no figure.
#pragma once

#include <QWidget>

#include "app/charts/chart_data.h"
#include "app/charts/chart_layout.h"

class FigureChart : public QWidget {
    Q_OBJECT

public:
    explicit FigureChart(QWidget* parent = nullptr);

    void setData(const ChartData& data);
    const ChartData& data() const { return data_; }

    // Where everything goes at the widget's present size and font.
    ChartLayout chartLayout() const;
    // The tooltip at a position: a line per bar or point under it, empty
    // where there is none.
    QString toolTipAt(const QPoint& position) const;

    // The size it asks for, and the least at which it still reads.
    static constexpr QSize PreferredSize{440, 280};
    static constexpr QSize LeastSize{240, 180};
    QSize sizeHint() const override { return PreferredSize; }
    QSize minimumSizeHint() const override { return LeastSize; }

signals:
    // After setData: what the chart shows now, for its table.
    void dataChanged(const ChartData& chart);

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the tooltip for the position, or hides the one shown.
    void showToolTip(const QPoint& position);

    ChartData data_;
};

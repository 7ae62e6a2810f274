// The chart widget of the results window and the projector: draws the chart
// it is given (bars or lines, see chart_data.h) at its size and font, with the
// exact value under the pointer as a tooltip and every value in its accessible
// description. It reads no record and chooses no figure.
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

    QSize sizeHint() const override { return QSize(440, 280); }
    QSize minimumSizeHint() const override { return QSize(240, 180); }

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the tooltip for the position, or hides the one shown.
    void showToolTip(const QPoint& position);

    ChartData data_;
};

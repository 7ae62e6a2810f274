// What the tests of the windows hold every chart widget to: every text it
// places lies inside it and clear of every other. Shared by the results
// window's tests and the projector's.
#pragma once

#include <gtest/gtest.h>

#include <QRectF>

#include "app/charts/chart_layout.h"
#include "app/charts/figure_chart.h"

// Every text of the chart lies inside it and clear of every other.
inline void ExpectTextsApart(const FigureChart& chart)
{
    const ChartLayout layout = chart.chartLayout();
    const QRectF bounds = QRectF(chart.rect()).adjusted(-0.5, -0.5, 0.5, 0.5);
    for (int i = 0; i < layout.texts.size(); ++i) {
        const PlacedText& one = layout.texts[i];
        EXPECT_TRUE(bounds.contains(one.shape().boundingRect())) << one.text.toStdString();
        for (int j = i + 1; j < layout.texts.size(); ++j) {
            EXPECT_FALSE(one.shape().intersects(layout.texts[j].shape()))
                << one.text.toStdString() << " and " << layout.texts[j].text.toStdString();
        }
    }
}

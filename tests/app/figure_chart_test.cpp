#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QImage>

#include "app/charts/chart_layout.h"
#include "app/charts/figure_chart.h"
#include "tests/app/chart_checks.h"

namespace {

ChartPoint Point(double value, const QString& tip)
{
    return ChartPoint{value, tip, QString::number(value)};
}

// Lines of the given rounds, one series per firm with its values in order.
ChartData Lines(const QStringList& rounds, const QVector<QVector<std::optional<double>>>& firms)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Lines;
    chart.title = QStringLiteral("Guests over the rounds");
    chart.categoryTitle = QStringLiteral("Round");
    chart.valueTitle = QStringLiteral("Guests");
    chart.categories = rounds;
    for (int f = 0; f < firms.size(); ++f) {
        // Firms count from 1 but series from 0, so series 1 is "Firm 2".
        ChartSeries series{f + 1, QStringLiteral("Firm %1").arg(f + 1), {}};
        for (int r = 0; r < firms[f].size(); ++r) {
            // A missing figure keeps an empty place, so the values after it stay at the index of
            // their own round.
            if (firms[f][r])
                series.points << Point(
                    *firms[f][r], QStringLiteral("Firm %1, round %2: %3").arg(f + 1).arg(rounds[r]).arg(*firms[f][r]));
            else
                series.points << std::nullopt;
        }
        chart.series << series;
    }
    return chart;
}

// Both numbers count from 0. The position is rounded to a whole pixel, as a mouse position would
// be.
QPoint At(const ChartLayout& layout, int series, int index)
{
    for (const PlacedPoint& point : layout.points) {
        if (point.series == series && point.index == index)
            return point.at.toPoint();
    }
    // The function returns a value, so it cannot use ASSERT; it records the failure and hands back
    // the point (0, 0).
    ADD_FAILURE() << "no point " << series << " " << index;
    return QPoint();
}

TEST(FigureChartTest, ShowsEveryPointOfASingleRound)
{
    FigureChart chart;
    chart.resize(440, 280);
    // With one round a line has no length, so the markers alone have to show the three values.
    chart.setData(Lines({QStringLiteral("1")}, {{1200}, {800}, {950}}));
    const ChartLayout layout = chart.chartLayout();
    ASSERT_TRUE(layout.drawn);
    // A point of its own for each firm, a marker wide enough to see.
    ASSERT_EQ(layout.points.size(), 3);
    EXPECT_GE(layout.markerSize, 7);
    EXPECT_EQ(layout.legend.size(), 3);
    EXPECT_EQ(chart.toolTipAt(At(layout, 1, 0)), QStringLiteral("Firm 2, round 1: 800"));
}

TEST(FigureChartTest, TellsEveryFirmAtAPointTheyShare)
{
    FigureChart chart;
    chart.resize(440, 280);
    // Firms 1 and 2 are both at 0 in round 1 and share a place, while firm 3 at 100 lies apart and
    // stays out of the tooltip. Two, two and one figures make the five points expected below.
    chart.setData(Lines({QStringLiteral("1"), QStringLiteral("2")}, {{0, 500}, {0, 300}, {100, std::nullopt}}));
    const ChartLayout layout = chart.chartLayout();
    EXPECT_EQ(chart.toolTipAt(At(layout, 0, 0)), QStringLiteral("Firm 1, round 1: 0\nFirm 2, round 1: 0"));
    // A round a firm has no figure for has no point of that firm.
    EXPECT_EQ(layout.points.size(), 5);
}

TEST(FigureChartTest, ABarOfNothingStillHasItsTooltip)
{
    ChartData chart;
    chart.kind = ChartData::Kind::Bars;
    chart.title = QStringLiteral("Guests by firm, round 1");
    chart.series << ChartSeries{1, QStringLiteral("Firm 1"), {Point(0, QStringLiteral("Firm 1, round 1: 0"))}}
                 << ChartSeries{2, QStringLiteral("Firm 2"), {Point(250, QStringLiteral("Firm 2, round 1: 250"))}};
    FigureChart widget;
    widget.resize(440, 280);
    widget.setData(chart);
    const ChartLayout layout = widget.chartLayout();
    ASSERT_EQ(layout.points.size(), 2);
    // A bar without height offers nothing to hit, so the tooltip has to be found from the point's
    // own position.
    EXPECT_EQ(layout.points[0].bar.height(), 0);
    EXPECT_EQ(widget.toolTipAt(layout.points[0].at.toPoint()), QStringLiteral("Firm 1, round 1: 0"));
    // Bars grow from zero: the axis starts there.
    EXPECT_EQ(layout.ticks.values.front(), 0);
    // Bars carry their names below them and need no legend.
    EXPECT_TRUE(layout.legend.isEmpty());
}

TEST(FigureChartTest, SaysWhyItIsEmptyInsideTheChart)
{
    ChartData chart;
    chart.title = QStringLiteral("Profit/loss over the rounds");
    chart.kind = ChartData::Kind::Lines;
    chart.emptyText = QStringLiteral("No round played yet.");
    FigureChart widget;
    widget.resize(440, 280);
    widget.setData(chart);
    const ChartLayout layout = widget.chartLayout();
    EXPECT_FALSE(layout.drawn);
    // Stops the test if a text is missing, because texts[1] is read next.
    ASSERT_EQ(layout.texts.size(), 2);
    EXPECT_EQ(layout.texts[1].text, QStringLiteral("No round played yet."));
    // The whole box must lie inside the widget, so that the message is not cut off at its edge.
    EXPECT_TRUE(QRectF(widget.rect()).contains(layout.texts[1].box));
    // grab() renders the widget, so the painting of an empty chart is run as well.
    EXPECT_FALSE(widget.grab().isNull());
}

TEST(FigureChartTest, MarksTheRoundShownAndSaysSo)
{
    struct Case {
        const char* what;
        int rounds;
        int marked;
        int width;
    };
    const Case cases[] = {
        {"the last of three rounds", 3, 2, 440},
        {"the first of three", 3, 0, 440},
        {"the only round", 1, 0, 440},
        // Only every few labels fit: the marked one is always among them.
        {"the last of thirty, in a narrow chart", 30, 29, 300},
        {"the middle of thirty", 30, 14, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList rounds;
        QVector<std::optional<double>> values;
        for (int r = 1; r <= c.rounds; ++r) {
            rounds << QString::number(r);
            values << 500.0;
        }
        ChartData data = Lines(rounds, {values, values});
        data.markedCategory = c.marked;
        FigureChart chart;
        chart.resize(c.width, 280);
        chart.setData(data);
        const ChartLayout layout = chart.chartLayout();
        ASSERT_TRUE(layout.drawn);

        // Its label, and no other, in bold, clear of every other text.
        QStringList marked;
        for (const PlacedText& text : layout.texts) {
            if (text.marked)
                marked << text.text;
        }
        EXPECT_EQ(marked, QStringList{rounds[c.marked]});
        ExpectTextsApart(chart);
        EXPECT_TRUE(layout.markFont.bold());

        // A band over the round's place, as high as the plot, its points in
        // it, painted behind the lines; none over the only round, which
        // would tint the whole plot.
        if (c.rounds == 1) {
            EXPECT_TRUE(layout.markedBand.isNull());
        } else {
            ASSERT_FALSE(layout.markedBand.isNull());
            EXPECT_EQ(layout.markedBand.top(), layout.plot.top());
            EXPECT_EQ(layout.markedBand.bottom(), layout.plot.bottom());
            EXPECT_NEAR(layout.markedBand.width(), layout.plot.width() / c.rounds, 0.01);
            for (const PlacedPoint& point : layout.points)
                EXPECT_EQ(layout.markedBand.contains(point.at), point.index == c.marked) << point.index;
            // Between two gridlines, and beside it the paper.
            const QImage picture = chart.grab().toImage();
            const qreal y = (layout.yOf(layout.ticks.values[0]) + layout.yOf(layout.ticks.values[1])) / 2;
            ASSERT_GT(std::abs(y - layout.yOf(500)), layout.markerSize);
            const QPoint inBand(static_cast<int>(layout.markedBand.center().x()), static_cast<int>(y));
            EXPECT_EQ(picture.pixelColor(inBand), QColor(226, 232, 240));
            const int beside = c.marked > 0 ? -1 : 1;
            EXPECT_EQ(picture.pixelColor(inBand + QPoint(beside * static_cast<int>(layout.markedBand.width()), 0)),
                      QColor(Qt::white));
        }

        // A reader who cannot see it is told.
        EXPECT_TRUE(chart.accessibleDescription().startsWith(
            QStringLiteral("Guests over the rounds. Marked: round %1, the round shown. Firm 1, round 1: 500; ")
                .arg(c.marked + 1)))
            << chart.accessibleDescription().toStdString();
    }

    // A mark beyond the categories marks nothing.
    ChartData data = Lines({QStringLiteral("1")}, {{500}});
    data.markedCategory = 3;
    FigureChart chart;
    chart.resize(440, 280);
    chart.setData(data);
    EXPECT_TRUE(chart.chartLayout().markedBand.isNull());
    EXPECT_FALSE(chart.accessibleDescription().contains(QStringLiteral("Marked")));
}

} // namespace

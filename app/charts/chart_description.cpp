/*
 * Joins the tooltips of the points that exist, series by series, behind the chart's title, or
 * gives emptyText when there are none.
 */
#include "app/charts/chart_description.h"

#include <QStringList>

QString ChartDescription(const ChartData& data)
{
    QStringList values;
    for (const ChartSeries& series : data.series) {
        for (const std::optional<ChartPoint>& point : series.points) {
            if (point)
                values << point->tip;
        }
    }
    // The full stop belongs to the joined tooltips only; the builders' empty sentences end with
    // their own.
    const QString body = values.isEmpty() ? data.emptyText : values.join(QStringLiteral("; ")) + QLatin1Char('.');
    if (data.title.isEmpty())
        return body;
    return data.title + QStringLiteral(". ") + body;
}

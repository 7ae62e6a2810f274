/*
 * Joins the tips of the points that exist, series by series, into one text, then puts the mark and
 * the title in front.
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
    // The tips carry no full stop, so one is added after the last; emptyText is used as it stands.
    QString body = values.isEmpty() ? data.emptyText : values.join(QStringLiteral("; ")) + QLatin1Char('.');
    // The mark a reader sees on the chart, said before the values.
    if (const std::optional<int> marked = data.marked(); marked && !values.isEmpty())
        body = QStringLiteral("Marked: ") + data.categoryTitle.toLower() + QLatin1Char(' ') +
               data.categoryLabel(*marked) + QStringLiteral(", the round shown. ") + body;
    if (data.title.isEmpty())
        return body;
    return data.title + QStringLiteral(". ") + body;
}

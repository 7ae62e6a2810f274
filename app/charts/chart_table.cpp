#include "app/charts/chart_table.h"

#include <QHeaderView>

#include "app/charts/chart_description.h"
#include "app/charts/figure_chart.h"

namespace {

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

} // namespace

ChartTable::ChartTable(QWidget* parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move inside it.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
}

QSize ChartTable::sizeHint() const
{
    return FigureChart::PreferredSize;
}

QSize ChartTable::minimumSizeHint() const
{
    return FigureChart::LeastSize;
}

void ChartTable::setData(const ChartData& chart)
{
    clear();
    const bool bars = chart.kind == ChartData::Kind::Bars;
    const int columns = bars ? 1 : chart.categories.size();
    setColumnCount(columns);
    setRowCount(static_cast<int>(chart.series.size()));
    for (int c = 0; c < columns; ++c) {
        // A line chart's columns are its rounds, a bar chart's one column its figure.
        const QString title = bars ? chart.valueTitle : chart.categoryTitle + QLatin1Char(' ') + chart.categories[c];
        setHorizontalHeaderItem(c, new QTableWidgetItem(title));
    }
    for (int r = 0; r < rowCount(); ++r) {
        const ChartSeries& series = chart.series[r];
        setVerticalHeaderItem(r, new QTableWidgetItem(series.name));
        for (int c = 0; c < columns && c < series.points.size(); ++c) {
            const std::optional<ChartPoint>& point = series.points[c];
            setItem(r, c, Cell(point ? point->text : QString()));
        }
    }
    resizeColumnsToContents();
    setAccessibleName(chart.title);
    // A table without a firm says why, as the chart does.
    setAccessibleDescription(chart.hasPoints() ? ChartDescription(chart) : chart.emptyText);
}

/*
 * Fills a read-only table widget from a ChartData. setData rebuilds the whole table at each call:
 * it clears the old items, sets the size, then writes headers and cells, or a single cell with the
 * chart's sentence where there is no point. The size hints are taken from FigureChart.
 */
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
    // Clearing deletes the items and headers but keeps the row and column counts, so each branch
    // below sets both before it places its items.
    clear();
    setAccessibleName(chart.title);
    setAccessibleDescription(ChartDescription(chart));
    // Nothing to tell but why: the chart's sentence, in the one cell.
    if (!chart.hasPoints()) {
        setColumnCount(1);
        setRowCount(1);
        setHorizontalHeaderItem(0, new QTableWidgetItem(chart.title));
        // An empty item, because without one the header would show the row's number, 1.
        setVerticalHeaderItem(0, new QTableWidgetItem(QString()));
        auto* why = new QTableWidgetItem(chart.emptyText);
        why->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(0, 0, why);
        resizeColumnsToContents();
        return;
    }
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
        // A series may have fewer points than there are columns; the cells past its end get no
        // item. For a bar chart only points[0] is read.
        for (int c = 0; c < columns && c < series.points.size(); ++c) {
            const std::optional<ChartPoint>& point = series.points[c];
            setItem(r, c, Cell(point ? point->text : QString()));
        }
    }
    resizeColumnsToContents();
}

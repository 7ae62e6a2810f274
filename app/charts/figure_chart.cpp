#include "app/charts/figure_chart.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/charts/chart_description.h"
#include "app/charts/chart_painter.h"

namespace {

// A chart reads as a chart, with its title and its values in words, not as a
// nameless part of the window.
QAccessibleInterface* ChartInterface(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || className != QLatin1String(FigureChart::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Chart);
}

} // namespace

FigureChart::FigureChart(QWidget* parent) : QWidget(parent)
{
    static const bool readsAsChart = [] {
        QAccessible::installFactory(ChartInterface);
        return true;
    }();
    Q_UNUSED(readsAsChart);
    // The value shows as soon as the pointer is on a point, as a
    // spreadsheet's chart does, not after the tooltip's delay.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void FigureChart::setData(const ChartData& data)
{
    data_ = data;
    setAccessibleName(data_.title);
    // What the chart shows, in words, for a reader who cannot see it.
    setAccessibleDescription(ChartDescription(data_));
    // A tooltip of this chart would tell of a value it no longer shows.
    if (underMouse() && QToolTip::isVisible())
        QToolTip::hideText();
    update();
    emit dataChanged(data_);
}

ChartLayout FigureChart::chartLayout() const
{
    return ChartLayout(data_, QRectF(rect()), font());
}

QString FigureChart::toolTipAt(const QPoint& position) const
{
    QStringList lines;
    for (const PlacedPoint& point : chartLayout().pointsAt(QPointF(position)))
        lines << data_.series[point.series].points[point.index]->tip;
    return lines.join(QLatin1Char('\n'));
}

void FigureChart::showToolTip(const QPoint& position)
{
    const QString tip = toolTipAt(position);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // The tips are made of firm numbers and figures only, so nothing in them
    // can be taken for markup.
    QToolTip::showText(mapToGlobal(position), tip, this);
}

bool FigureChart::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    showToolTip(static_cast<QHelpEvent*>(event)->pos());
    return true;
}

void FigureChart::mouseMoveEvent(QMouseEvent* event)
{
    showToolTip(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void FigureChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintChart(painter, chartLayout(), data_);
}

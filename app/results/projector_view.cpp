#include "app/results/projector_view.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/charts/chart_painter.h"
#include "app/charts/figure_chart.h"
#include "app/results/class_ranking.h"

namespace {

QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // A title holds a market's name, which may look like markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The columns of the ranked table after the rank, the marker and the firm
// are right-aligned numbers.
constexpr int MarkerColumn = 1;

} // namespace

ProjectorView::ProjectorView(QVector<ProjectorPage> pages, int shown, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(std::move(pages))
{
    setObjectName(QStringLiteral("ProjectorView"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The keys are the view's own: nothing in it takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Dark type on white, as the charts are drawn, whatever the desktop's
    // theme: a projector shows that best in a lit room.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    title = PlainLabel(QString(), this);
    title->setAlignment(Qt::AlignCenter);
    table_ = new QWidget(this);
    grid_ = new QGridLayout(table_);
    grid_->setContentsMargins(0, 0, 0, 0);
    chart = new FigureChart(this);
    hint = PlainLabel(QStringLiteral("\u2190 \u2192 rounds    Esc leaves"), this);
    hint->setAlignment(Qt::AlignRight);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, QColor(110, 110, 110));
    hint->setPalette(grey);

    auto* body = new QHBoxLayout;
    body->addWidget(table_, 0, Qt::AlignTop);
    body->addWidget(chart, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(title);
    all->addLayout(body, 1);
    all->addWidget(hint);

    shown_ = std::clamp(shown, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    fitType();
    showPage(shown_);
}

void ProjectorView::showPage(int index)
{
    if (index < 0 || index >= pages_.size())
        return;
    shown_ = index;
    const ProjectorPage& page = pages_[index];
    title->setText(page.title);
    setWindowTitle(page.title);
    chart->setData(page.chart);
    fillStandings();
}

QVector<QStringList> ProjectorView::standings() const
{
    QVector<QStringList> lines;
    for (const QVector<QLabel*>& row : cells_) {
        QStringList texts;
        for (const QLabel* cell : row)
            texts << cell->text();
        lines << texts;
    }
    return lines;
}

void ProjectorView::fillStandings()
{
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    cells_.clear();
    markers_.clear();
    if (pages_.isEmpty())
        return;
    const ProjectorPage& page = pages_[shown_];
    const QFont font = table_->font();
    QFont heading = font;
    heading.setPixelSize(std::max(1, font.pixelSize() * 3 / 4));
    heading.setBold(true);

    QVector<QLabel*> titles;
    for (std::size_t c = 0; c < RankedColumns.size(); ++c) {
        QLabel* label = PlainLabel(QString::fromStdString(RankedColumns[c]), table_);
        label->setFont(heading);
        label->setAlignment((c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignBottom);
        grid_->addWidget(label, 0, static_cast<int>(c) + (c >= 1 ? 1 : 0));
        titles << label;
    }
    cells_ << titles;
    if (!page.rows || page.rows->empty()) {
        QLabel* none = PlainLabel(page.chart.emptyText, table_);
        grid_->addWidget(none, 1, 0, 1, static_cast<int>(RankedColumns.size()) + 1);
        cells_ << QVector<QLabel*>{none};
        return;
    }
    const std::vector<RankedFirm> ranked = RankByProfit(*page.rows);
    const int swatch = std::max(8, font.pixelSize() * 7 / 10);
    for (std::size_t r = 0; r < ranked.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        const std::vector<std::string> cells = RankedCells(ranked[r]);
        QVector<QLabel*> labels;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            QLabel* label = PlainLabel(QString::fromStdString(cells[c]), table_);
            label->setAlignment((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            grid_->addWidget(label, row, static_cast<int>(c) + (c >= 1 ? 1 : 0));
            labels << label;
        }
        cells_ << labels;
        // The firm's marker in its colour ties the line to its bar.
        QPixmap picture(swatch * 2, swatch * 2);
        picture.setDevicePixelRatio(2);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            PaintMarker(painter, ranked[r].row.firm, QPointF(swatch / 2.0, swatch / 2.0), swatch * 0.8);
        }
        auto* marker = new QLabel(table_);
        marker->setPixmap(picture);
        grid_->addWidget(marker, row, MarkerColumn);
        markers_ << marker;
    }
}

void ProjectorView::fitType()
{
    const int unit = std::max(12, height() / 24);
    QFont big = font();
    big.setPixelSize(unit * 3 / 2);
    big.setBold(true);
    title->setFont(big);
    QFont body = font();
    body.setPixelSize(unit);
    table_->setFont(body);
    QFont chartType = font();
    chartType.setPixelSize(std::max(10, unit * 3 / 5));
    chart->setFont(chartType);
    QFont small = font();
    small.setPixelSize(std::max(9, unit / 2));
    hint->setFont(small);
    grid_->setHorizontalSpacing(unit / 2);
    grid_->setVerticalSpacing(unit / 4);
    layout()->setContentsMargins(unit, unit / 2, unit, unit / 3);
    layout()->setSpacing(unit / 2);
}

void ProjectorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitType();
    fillStandings();
}

void ProjectorView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        showPage(shown_ - 1);
        return;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Down:
    case Qt::Key_Space:
        showPage(shown_ + 1);
        return;
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        showPage(static_cast<int>(pages_.size()) - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

/*
 * Shows one page at a time of the pages it was handed, as a title, a ranked table, a chart and a
 * hint on the keys. The widgets are built once; a page change refills them, and fillTable() keeps
 * the same cells as text in tableText_. place() measures that text through ProjectorLayout and
 * applies the fonts and rectangles, so it has to run after the table is filled and again after
 * every resize. Keys only change the index, and showPage() turns away one that is out of range.
 */
#include "app/results/projector_view.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTableWidget>

#include "app/charts/chart_painter.h"
#include "app/charts/figure_chart.h"
#include "app/game_text.h"
#include "app/results/class_ranking.h"

namespace {

QLabel* PlainLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // A title holds a market's name, which may look like markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The firm's marker in its colour, which ties its line of the table to its
// bar; drawn large once, as the icon is shown at the type's size.
QIcon MarkerIcon(int firm)
{
    // Painted at 128 pixels a side, so that the table scales the picture down to markerSize rather
    // than up, as long as the type is not huge.
    constexpr int Side = 128;
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    PaintMarker(painter, firm, QPointF(Side / 2.0, Side / 2.0), Side * 0.8);
    // Ended before the icon takes its copy: a pixmap should not be copied while a painter is still
    // active on it.
    painter.end();
    return QIcon(picture);
}

Qt::Alignment ColumnAlignment(int column)
{
    // The firm reads from the left; the rank and the figures line up on the right.
    return (column == static_cast<int>(FirmColumn) ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

} // namespace

ProjectorView::ProjectorView(QVector<ProjectorPage> pages, int shown, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(std::move(pages))
{
    setObjectName(QStringLiteral("ProjectorView"));
    // Closing frees the view, so a pointer to it, such as the one showFullScreenOn() returns, must
    // not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The keys are the view's own: nothing in it takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    // Dark type on white, as the charts are drawn, whatever the desktop's
    // theme: a projector shows that best in a lit room.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::AlternateBase, QColor(242, 242, 242));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);

    // In the order a screen reader reads them: title, table, chart, hint.
    parts_.title = PlainLabel(this);
    parts_.title->setAlignment(Qt::AlignCenter);

    parts_.table = new QTableWidget(this);
    parts_.table->setFrameShape(QFrame::NoFrame);
    parts_.table->setShowGrid(false);
    parts_.table->setFocusPolicy(Qt::NoFocus);
    parts_.table->setSelectionMode(QAbstractItemView::NoSelection);
    parts_.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parts_.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parts_.table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    parts_.table->setWordWrap(false);
    // Every other line shaded, so that the eye follows a firm across.
    parts_.table->setAlternatingRowColors(true);
    parts_.table->verticalHeader()->hide();
    for (QHeaderView* header : {parts_.table->horizontalHeader(), parts_.table->verticalHeader()}) {
        // Sized by place() alone, whatever the type.
        header->setSectionResizeMode(QHeaderView::Fixed);
        // The style's own minimum could otherwise keep a section larger than the layout worked
        // out, and the columns or lines would outgrow the table's rectangle.
        header->setMinimumSectionSize(1);
    }
    parts_.table->horizontalHeader()->setHighlightSections(false);
    parts_.table->horizontalHeader()->setSectionsClickable(false);
    // Titles as plain bold type over a rule, not as buttons.
    parts_.table->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: white; color: black; border: none;"
                       " border-bottom: 2px solid rgb(110, 110, 110); padding: 0px 4px; }"));

    parts_.chart = new FigureChart(this);
    parts_.hint = PlainLabel(this);
    parts_.hint->setText(QStringLiteral("\u2190 \u2192 rounds    Esc leaves"));
    parts_.hint->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The keys are no part of what the class reads.
    parts_.hint->setAccessibleName(QStringLiteral("Left and Right step through the rounds, Escape leaves."));
    QPalette grey = parts_.hint->palette();
    grey.setColor(QPalette::WindowText, QColor(110, 110, 110));
    parts_.hint->setPalette(grey);

    // A page out of range opens the nearest one: with 3 pages, 7 becomes 2 and -1 becomes 0. With
    // no pages the upper bound is held at 0, and showPage(0) then returns without showing
    // anything.
    shown_ = std::clamp(shown, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    showPage(shown_);
}

// Takes the first screen in Qt's list that is not the owner's; with a single screen the loop finds
// none and the starting choice stands. The owner becomes the view's parent, so the view goes with
// it if it is still open then.
ProjectorView* ProjectorView::showFullScreenOn(QVector<ProjectorPage> pages, int shown, QWidget* owner)
{
    auto* view = new ProjectorView(std::move(pages), shown, owner);
    QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    for (QScreen* other : QGuiApplication::screens()) {
        if (other != screen) {
            screen = other;
            break;
        }
    }
    view->setScreen(screen);
    // The geometry moves the window onto the chosen screen before it goes full screen there.
    view->setGeometry(screen->geometry());
    view->showFullScreen();
    view->activateWindow();
    return view;
}

void ProjectorView::showPage(int index)
{
    // The keys rely on this check: Left on the first page asks for -1, Right on the last for the
    // page count, and both leave the view as it is.
    if (index < 0 || index >= pages_.size())
        return;
    shown_ = index;
    const ProjectorPage& page = pages_[index];
    parts_.title->setText(page.title);
    // The label's text may be cut to the width by place(), so the whole title is kept here for a
    // screen reader.
    parts_.title->setAccessibleName(page.title);
    setWindowTitle(page.title);
    parts_.chart->setData(page.chart);
    fillTable(page);
    place();
}

QVector<QStringList> ProjectorView::standings() const
{
    QVector<QStringList> lines;
    // isHidden() tells only whether the table itself was hidden for want of lines; isVisible()
    // would also be false while the view is not yet shown. Without lines the list is empty, titles
    // included.
    if (parts_.table->isHidden())
        return lines;
    lines << tableText_.titles;
    for (const QStringList& line : tableText_.lines)
        lines << line;
    return lines;
}

void ProjectorView::fillTable(const ProjectorPage& page)
{
    // A page without figures gives empty standings, so the table ends up with no lines and is
    // hidden, and the layout gives its place to the chart.
    const Standings standings = page.rows ? StandingsOf(*page.rows) : Standings{};
    tableText_ = ProjectorTableText{};
    // The layout adds the marker's width to this column, so it has to be the one that gets the
    // icon below.
    tableText_.markerColumn = static_cast<int>(FirmColumn);
    for (const std::string& heading : standings.titles)
        tableText_.titles << FormedText(heading);
    parts_.table->clear();
    // The counts are set before the items, as a cell must exist to take one. The table owns the
    // items, and clear() deletes those of the page before.
    parts_.table->setColumnCount(static_cast<int>(standings.titles.size()));
    parts_.table->setRowCount(static_cast<int>(standings.lines.size()));
    for (int c = 0; c < tableText_.titles.size(); ++c) {
        auto* item = new QTableWidgetItem(tableText_.titles[c]);
        item->setTextAlignment(ColumnAlignment(c) | Qt::AlignBottom);
        parts_.table->setHorizontalHeaderItem(c, item);
    }
    for (std::size_t r = 0; r < standings.lines.size(); ++r) {
        const Standings::Line& line = standings.lines[r];
        QStringList cells;
        for (std::size_t c = 0; c < line.cells.size(); ++c) {
            const QString text = FormedText(line.cells[c]);
            auto* item = new QTableWidgetItem(text);
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(ColumnAlignment(static_cast<int>(c)));
            if (c == FirmColumn)
                item->setIcon(MarkerIcon(line.firm));
            parts_.table->setItem(static_cast<int>(r), static_cast<int>(c), item);
            cells << text;
        }
        tableText_.lines << cells;
    }
    parts_.table->setAccessibleName(FormedText(standings.caption));
    parts_.table->setHidden(standings.lines.empty());
}

// Runs for a new page and for a new size alike. It moves only the children, so it does not set off
// another resize of the view.
void ProjectorView::place()
{
    // Taken from the page and not from the label, which may hold a shortened title: a view made
    // wider again gets the full text back.
    const QString fullTitle = pages_.isEmpty() ? QString() : pages_[shown_].title;
    const ProjectorLayout layout(size(), font(), fullTitle, tableText_, parts_.chart->data().hasPoints(),
                                 parts_.hint->text());
    parts_.title->setFont(layout.titleFont);
    parts_.title->setText(layout.titleText);
    parts_.title->setGeometry(layout.title);

    parts_.table->setFont(layout.bodyFont);
    QHeaderView* header = parts_.table->horizontalHeader();
    // The titles' type is their items' own: the header's style sheet would
    // put the desktop's back over the header's.
    for (int c = 0; c < parts_.table->columnCount(); ++c) {
        if (QTableWidgetItem* item = parts_.table->horizontalHeaderItem(c))
            item->setFont(layout.headingFont);
    }
    header->setFixedHeight(layout.headingHeight);
    // The same size the layout counted when it measured the firm's column and the line height.
    parts_.table->setIconSize(QSize(layout.markerSize, layout.markerSize));
    for (int c = 0; c < layout.columnWidths.size(); ++c)
        parts_.table->setColumnWidth(c, layout.columnWidths[c]);
    // Row heights belong to the vertical header, which still keeps them while it is hidden.
    for (int r = 0; r < parts_.table->rowCount(); ++r)
        parts_.table->setRowHeight(r, layout.lineHeight);
    parts_.table->setGeometry(layout.table);
    parts_.table->scrollToTop();

    parts_.chart->setFont(layout.chartFont);
    parts_.chart->setGeometry(layout.chart);
    parts_.hint->setFont(layout.hintFont);
    parts_.hint->setGeometry(layout.hint);
}

void ProjectorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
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
        // With no pages this asks for -1, which showPage() ignores.
        showPage(static_cast<int>(pages_.size()) - 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

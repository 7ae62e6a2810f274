#include "app/results/league_table_view.h"

#include <algorithm>
#include <set>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>

#include "app/game_text.h"
#include "app/results/league_header.h"
#include "app/results/results_settings.h"
#include "game/state.h"

namespace {

const QString ShownColumnsKey = QStringLiteral("results/shownColumns");
const QString HiddenColumnsKey = QStringLiteral("results/hiddenColumns");

// A cell of the league table: its text as shown ("-1,234"), sorted by its
// number; an empty cell comes after every number whichever way the column is
// sorted, as a firm without a profit/loss is ranked last in the text form and
// the export.
class LeagueItem : public QTableWidgetItem {
public:
    LeagueItem(const std::string& text, std::optional<long double> number)
        : QTableWidgetItem(ShownText(text)), number_(number)
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Without the editable flag a double click cannot change a figure.
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* cell = dynamic_cast<const LeagueItem*>(&other);
        if (cell == nullptr)
            return QTableWidgetItem::operator<(other);
        if (number_ && cell->number_)
            return *number_ < *cell->number_;
        if (number_.has_value() == cell->number_.has_value())
            return false;
        // Qt sorts a column highest first by asking whether the other cell
        // is less than this one: the empty cell is the largest when the
        // column counts up and the smallest when it counts down, so that it
        // is last both ways. The header holds the order being sorted in.
        const bool countingUp =
            tableWidget() == nullptr || tableWidget()->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
        return number_.has_value() == countingUp;
    }

private:
    std::optional<long double> number_;
};

std::set<std::string> KeySet(const QStringList& keys)
{
    std::set<std::string> set;
    for (const QString& key : keys)
        set.insert(GameBytes(key));
    return set;
}

QStringList KeyList(const std::set<std::string>& keys)
{
    QStringList list;
    for (const std::string& key : keys)
        list << FormedText(key);
    return list;
}

} // namespace

LeagueTableView::LeagueTableView(QWidget* parent) : QTableWidget(parent)
{
    setHorizontalHeader(new LeagueHeader(this));
    verticalHeader()->setVisible(false);
    // Rows as high as their line of type needs: ten firms and the charts
    // below them fit a screen 768 pixels high.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // Tab goes on to the next control, as everywhere else in the window;
    // the arrows move from cell to cell.
    setTabKeyNavigation(false);
    setAccessibleName(QStringLiteral("League table"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Shown from the start, so that each column is made wide enough for the
    // arrow beside its title as well.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &LeagueTableView::showColumnMenu);
    // The order the instructor chose is kept from one command to the next;
    // the arrow moves to another column, which makes room for it.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &LeagueTableView::sorted);
    const QSettings settings(SettingsOrganization, SettingsApplication);
    columnChoice_.shown = KeySet(settings.value(ShownColumnsKey).toStringList());
    columnChoice_.hidden = KeySet(settings.value(HiddenColumnsKey).toStringList());
}

void LeagueTableView::clearLeague()
{
    // Only the rows go: columns_ and sortKey_ stay, so the header's menu still works and the next
    // showLeague finds the sort.
    setSortingEnabled(false);
    setRowCount(0);
}

void LeagueTableView::showLeague(const LeagueTable& league)
{
    setSortingEnabled(false);
    clear();
    columns_ = league.columns;
    setColumnCount(static_cast<int>(columns_.size()));
    setRowCount(static_cast<int>(league.rows.size()));
    int sortSection = -1;
    int rankSection = -1;
    int firmSection = -1;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const LeagueColumn& column = columns_[c];
        auto* title = new QTableWidgetItem(LeagueHeader::titleText(column.title));
        const bool place = column.key == RankKey || column.key == FirmKey;
        title->setToolTip(column.key == RankKey ? QStringLiteral("The place by profit/loss; equal profits share one.")
                                                : ShownText(column.key));
        // A figure's first click shows the highest first, as a league does.
        title->setData(Qt::InitialSortOrderRole, place ? Qt::AscendingOrder : Qt::DescendingOrder);
        setHorizontalHeaderItem(static_cast<int>(c), title);
        if (column.key == sortKey_)
            sortSection = static_cast<int>(c);
        if (column.key == RankKey)
            rankSection = static_cast<int>(c);
        if (column.key == FirmKey)
            firmSection = static_cast<int>(c);
        for (std::size_t r = 0; r < league.rows.size(); ++r) {
            const LeagueRow& row = league.rows[r];
            setItem(static_cast<int>(r), static_cast<int>(c),
                    new LeagueItem(LeagueCell(row, column.key, true), LeagueCellNumber(row, column.key)));
        }
    }
    // A table without the column the instructor sorted by is ranked; one
    // without a rank (an initialization) is in firm order.
    Qt::SortOrder order = sortOrder_;
    if (sortSection < 0) {
        sortSection = rankSection >= 0 ? rankSection : firmSection;
        order = Qt::AscendingOrder;
    }
    {
        const QSignalBlocker quiet(horizontalHeader());
        horizontalHeader()->setSortIndicator(sortSection, order);
    }
    setSortingEnabled(true);
    applyColumnChoice();
    resizeColumnsToContents();
    nameByOrder();
}

QSize LeagueTableView::sizeHint() const
{
    // The header's titles take two lines where they are long.
    const int header = 2 * fontMetrics().lineSpacing() + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 2;
    const int rows = MaxFirms * verticalHeader()->defaultSectionSize();
    return QSize(QTableWidget::sizeHint().width(),
                 2 * frameWidth() + std::max(header, horizontalHeader()->height()) + rows);
}

void LeagueTableView::selectFirm(int firm)
{
    const int section = firmSection();
    if (section < 0)
        return;
    for (int row = 0; row < rowCount(); ++row) {
        if (item(row, section) != nullptr && item(row, section)->text().toInt() == firm) {
            setCurrentCell(row, currentColumn() >= 0 ? currentColumn() : section);
            selectRow(row);
            return;
        }
    }
}

void LeagueTableView::nameByOrder()
{
    const int section = horizontalHeader()->sortIndicatorSection();
    if (section < 0 || section >= static_cast<int>(columns_.size())) {
        setAccessibleName(QStringLiteral("League table"));
        return;
    }
    const LeagueColumn& column = columns_[static_cast<std::size_t>(section)];
    if (column.key == RankKey && horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder) {
        setAccessibleName(QStringLiteral("Firms ranked by profit/loss"));
        return;
    }
    setAccessibleName(QStringLiteral("Firms by ") + ShownText(column.title) +
                      (horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder
                           ? QStringLiteral(", lowest first")
                           : QStringLiteral(", highest first")));
}

std::optional<int> LeagueTableView::selectedFirm() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    const int section = firmSection();
    if (selected.size() != 1 || section < 0 || item(selected.front().row(), section) == nullptr)
        return std::nullopt;
    return item(selected.front().row(), section)->text().toInt();
}

int LeagueTableView::firmSection() const
{
    const auto found = std::find_if(columns_.begin(), columns_.end(),
                                    [](const LeagueColumn& column) { return column.key == FirmKey; });
    return found == columns_.end() ? -1 : static_cast<int>(found - columns_.begin());
}

void LeagueTableView::sorted(int section, Qt::SortOrder order)
{
    resizeColumnsToContents();
    if (section < 0 || section >= static_cast<int>(columns_.size()))
        return;
    sortKey_ = columns_[static_cast<std::size_t>(section)].key;
    sortOrder_ = order;
    nameByOrder();
}

void LeagueTableView::applyColumnChoice()
{
    const std::vector<bool> shown = ShownColumns(columns_, columnChoice_);
    for (std::size_t c = 0; c < shown.size(); ++c)
        setColumnHidden(static_cast<int>(c), !shown[c]);
}

void LeagueTableView::setColumnShown(const std::string& key, bool shown)
{
    columnChoice_.choose(key, shown);
    keepColumnChoice();
}

void LeagueTableView::keepColumnChoice()
{
    QSettings settings(SettingsOrganization, SettingsApplication);
    for (const auto& [name, keys] :
         {std::pair{ShownColumnsKey, &columnChoice_.shown}, std::pair{HiddenColumnsKey, &columnChoice_.hidden}}) {
        // An empty set removes its entry, which the constructor reads back as an empty list.
        if (keys->empty())
            settings.remove(name);
        else
            settings.setValue(name, KeyList(*keys));
    }
    applyColumnChoice();
    resizeColumnsToContents();
}

QMenu* LeagueTableView::columnMenu(int section)
{
    auto* menu = new QMenu(this);
    if (section >= 0 && section < static_cast<int>(columns_.size())) {
        const LeagueColumn& column = columns_[static_cast<std::size_t>(section)];
        // A place reads in order, 1 first; a figure from the highest down.
        const bool place = column.key == RankKey || column.key == FirmKey;
        const QString title = ShownText(column.title);
        const std::pair<Qt::SortOrder, QString> orders[] = {
            {place ? Qt::AscendingOrder : Qt::DescendingOrder,
             place ? QStringLiteral(", in order") : QStringLiteral(", highest first")},
            {place ? Qt::DescendingOrder : Qt::AscendingOrder,
             place ? QStringLiteral(", in reverse") : QStringLiteral(", lowest first")},
        };
        for (const auto& [order, how] : orders) {
            QAction* sort = menu->addAction(QStringLiteral("Sort by ") + title + how);
            connect(sort, &QAction::triggered, this, [this, section, order] { sortByColumn(section, order); });
        }
        menu->addSeparator();
    }
    const std::vector<bool> shown = ShownColumns(columns_, columnChoice_);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::string key = columns_[c].key;
        QAction* action = menu->addAction(ShownText(columns_[c].title));
        action->setCheckable(true);
        action->setChecked(shown[c]);
        // Without the firm a row says nothing.
        action->setEnabled(key != FirmKey);
        connect(action, &QAction::toggled, this, [this, key](bool checked) { setColumnShown(key, checked); });
    }
    menu->addSeparator();
    QAction* defaults = menu->addAction(QStringLiteral("Show the default columns"));
    connect(defaults, &QAction::triggered, this, [this] {
        columnChoice_ = ColumnChoice{};
        keepColumnChoice();
    });
    return menu;
}

void LeagueTableView::popUpColumnMenu(int section, const QPoint& position)
{
    if (columns_.empty())
        return;
    QMenu* menu = columnMenu(section);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(position);
}

void LeagueTableView::showColumnMenu(const QPoint& position)
{
    popUpColumnMenu(horizontalHeader()->logicalIndexAt(position),
                    horizontalHeader()->viewport()->mapToGlobal(position));
}

void LeagueTableView::showColumnMenuFromKeyboard()
{
    int section = currentColumn();
    if (section < 0 || isColumnHidden(section))
        section = horizontalHeader()->sortIndicatorSection();
    QHeaderView* header = horizontalHeader();
    const QPoint below(std::max(header->sectionViewportPosition(section), 0), header->height());
    popUpColumnMenu(section, header->viewport()->mapToGlobal(below));
}

void LeagueTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        showColumnMenuFromKeyboard();
        return;
    }
    popUpColumnMenu(columnAt(viewport()->mapFromGlobal(event->globalPos()).x()), event->globalPos());
}

void LeagueTableView::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 opens the menu as the Menu key does, whether or not the
    // platform makes it a context menu event.
    const bool menuKey =
        event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QTableWidget::keyPressEvent(event);
        return;
    }
    showColumnMenuFromKeyboard();
    event->accept();
}

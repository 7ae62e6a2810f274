// The results window's league table: the ranked rows of one command, the
// columns the instructor chose (the menu of the header, or of the table from
// the keyboard, kept in the settings) and the column last sorted by, kept
// from one command to the next. Tab leaves it; the arrows move inside. The
// rows, cells and columns are record/'s; it shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QTableWidget>

#include "record/markets/league_table.h"

class QMenu;

class LeagueTableView : public QTableWidget {
    Q_OBJECT

public:
    explicit LeagueTableView(QWidget* parent = nullptr);

    // Fills the table with the ranked rows, sorted as the instructor last
    // sorted it where the column is there, else by rank.
    void showLeague(const LeagueTable& league);
    // Shows no command.
    void clearLeague();
    // The firm of the selected row; nothing where no row is selected.
    std::optional<int> selectedFirm() const;
    // Selects the row of the firm, where the table has one.
    void selectFirm(int firm);

    // Room for the header and the rows of the most firms a market can have,
    // so that a window of this size shows every firm without scrolling.
    QSize sizeHint() const override;

protected:
    // The menu of the columns, at the pointer, or from the keyboard (the
    // Menu key, Shift+F10) below the title of the current column.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Shows or hides the column of that key, here and in every window from
    // now on.
    void setColumnShown(const std::string& key, bool shown);
    // Hides the columns the instructor does not want, as ShownColumns says.
    void applyColumnChoice();
    // Keeps the instructor's choice of columns in the settings and applies it.
    void keepColumnChoice();
    // The menu of the columns: the two orders of the column at section (none
    // where it is -1), a check for each column of the table shown (the
    // firm's cannot be taken off), then "Show the default columns". The
    // caller owns it.
    QMenu* columnMenu(int section);
    // Opens it for the section, at the global position.
    void popUpColumnMenu(int section, const QPoint& position);
    void showColumnMenu(const QPoint& position);
    // Opens it for the current column, below its title.
    void showColumnMenuFromKeyboard();
    // Names the table by the order of its rows, for a screen reader.
    void nameByOrder();
    // Notes the column the instructor sorted by.
    void sorted(int section, Qt::SortOrder order);
    // The section of the firm's column; -1 where the table has none.
    int firmSection() const;

    // The columns as shown now.
    std::vector<LeagueColumn> columns_;
    ColumnChoice columnChoice_;
    // The column the instructor sorted by, and how; the rank where none.
    std::string sortKey_ = RankKey;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

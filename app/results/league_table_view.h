// The results window's league table: the ranked rows of one command, the
// columns the instructor chose (the header's menu, kept in the settings) and
// the column last sorted by, kept from one command to the next. The rows,
// cells and columns are record/'s; it shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QTableWidget>

#include "record/league_table.h"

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

private:
    // Shows or hides the column of that key, here and in every window from
    // now on.
    void setColumnShown(const std::string& key, bool shown);
    // Hides the columns the instructor does not want, as ShownColumns says.
    void applyColumnChoice();
    // Keeps the instructor's choice of columns in the settings and applies it.
    void keepColumnChoice();
    // The menu of the header: a check for each column of the table shown
    // (the firm's cannot be taken off), then "Show the default columns". The
    // caller owns it.
    QMenu* columnMenu();
    void showColumnMenu(const QPoint& position);
    // Notes the column the instructor sorted by.
    void sorted(int section, Qt::SortOrder order);

    // The columns as shown now.
    std::vector<LeagueColumn> columns_;
    ColumnChoice columnChoice_;
    // The column the instructor sorted by, and how; the rank where none.
    std::string sortKey_ = RankKey;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

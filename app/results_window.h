// The results window: the record's markets and commands; for the chosen one a
// ranked league table with columns to pick, profit/loss charts by firm and
// over the rounds; "Export CSV...", "Finish round" for a stopped last round and
// "Replace a lost stick". The figures and texts are record/'s; it only shows.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "record/league_table.h"
#include "record/market_record.h"

class ProfitChart;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTableWidget;
class QtOperator;
struct GameState;

class ResultsWindow : public QWidget {
    Q_OBJECT

public:
    ResultsWindow(const MarketRecord& record, GameState& state, QtOperator& op, QWidget* parent = nullptr);

    QComboBox* marketBox;
    QListWidget* commandList;
    QLabel* heading;
    QTableWidget* table;
    ProfitChart* barChart;
    ProfitChart* lineChart;
    QPushButton* exportButton;
    QPushButton* finishButton;
    // "Replace a lost stick".
    QPushButton* reissueButton;
    // Says where the last export went.
    QLabel* statusLine;

    // The folder of the command shown, empty when none.
    std::string shownCommand() const;
    // The market's round of the command shown: 0 for its initialization.
    int shownRound() const;
    // Writes the chosen market's figures through the round shown to path,
    // exactly that file; otherwise the line that says why not.
    std::optional<std::string> exportCsv(const QString& path) const;

public slots:
    void showMarket(int index);
    void showCommand(int row);
    // Asks where to save the CSV, suggesting "<market>-round-<N>.csv" in the
    // folder of the last export, and says in the status line where it went.
    void exportCsvAsked();
    // Shows or hides the table's column of that key, here and in every
    // window from now on.
    void setColumnShown(const std::string& key, bool shown);
    // Finishes the market's last round where it stopped, then shows the
    // market again.
    void finishRound();
    // Writes everything the stick of the firm in the selected row should
    // hold now; asks for the firm when no row is selected.
    void replaceLostStick();

private:
    void showLineChart();
    // Fills the table with the ranked rows, sorted as the instructor last
    // sorted it where the column is there, else by rank.
    void showTable(const LeagueTable& league);
    // Hides the columns the instructor does not want, as ShownColumns says.
    void applyColumnChoice();
    // Keeps the instructor's choice of columns in the settings and applies it.
    void keepColumnChoice();
    // The menu of the table's header: a check for each column of the table
    // shown (the firm's cannot be taken off), then "Show the default
    // columns". The caller owns it.
    QMenu* columnMenu();
    void showColumnMenu(const QPoint& position);
    // Offers "Finish round" for the command in the row when it is the
    // market's last and can be finished, and says why not otherwise.
    void offerFinish(int row);
    // The market chosen in the box; nothing when none is.
    std::optional<MarketEntry> shownMarket() const;
    // The firm of the table's selected row, else the one the operator names;
    // nothing when the operator cancels.
    std::optional<int> chooseFirm(const MarketEntry& market);

    MarketRecord record_;
    GameState& state_;
    QtOperator& operator_;
    std::vector<MarketEntry> markets_;
    std::vector<CommandEntry> commands_;
    // The table's columns as shown now.
    std::vector<LeagueColumn> columns_;
    ColumnChoice columnChoice_;
    // The column the instructor sorted by, and how; the rank where none.
    std::string sortKey_ = RankKey;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

// The results window: the record's markets and commands; for the chosen one a
// sortable league table and profit/loss charts by firm and over the rounds;
// "Export CSV...", "Finish round" for a last round that stopped and "Replace a
// lost stick". The figures and files come from record/; it shows and asks.
#pragma once

#include <string>
#include <vector>

#include <QWidget>

#include "record/market_record.h"

class ProfitChart;
class QComboBox;
class QLabel;
class QListWidget;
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

    // The folder of the command shown, empty when none.
    std::string shownCommand() const;
    // Writes the chosen market's figures to path; the text of what went wrong
    // otherwise.
    std::optional<std::string> exportCsv(const QString& path) const;

public slots:
    void showMarket(int index);
    void showCommand(int row);
    void exportCsvAsked();
    // Finishes the market's last round where it stopped, then shows the
    // market again.
    void finishRound();
    // Writes everything the stick of the firm in the selected row should
    // hold now; asks for the firm when no row is selected.
    void replaceLostStick();

private:
    void showLineChart();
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
};

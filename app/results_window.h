// The results window: the record's markets and commands; for the chosen one a
// sortable league table, a bar chart of profit/loss by firm and a line chart
// over the rounds; "Export CSV..." and "Write files again" for the selected
// firm. It only reads the record; the figures come from record/.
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
    // Writes the files of the firm in the table's current row again.
    void reissueSelectedFirm();

private:
    void showLineChart();

    MarketRecord record_;
    GameState& state_;
    QtOperator& operator_;
    std::vector<MarketEntry> markets_;
    std::vector<CommandEntry> commands_;
};

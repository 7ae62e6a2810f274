// The results window: the record's markets and commands; for the chosen one a
// sortable league table and charts of a chosen figure to save or show the
// class; "Export CSV...", "Finish round" for a stopped last round and
// "Replace a lost stick". The figures come from record/; it shows and asks.
#pragma once

#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/chart_builder.h"
#include "app/projector_view.h"
#include "record/market_record.h"

class FigureChart;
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
    // The figure both charts show, and the charts.
    QComboBox* figureBox;
    FigureChart* barChart;
    FigureChart* lineChart;
    QPushButton* saveChartButton;
    // "Show to the class".
    QPushButton* projectorButton;
    // Where the charts were saved.
    QLabel* chartStatus;
    QPushButton* exportButton;
    QPushButton* finishButton;
    // "Replace a lost stick".
    QPushButton* reissueButton;

    // The folder of the command shown, empty when none.
    std::string shownCommand() const;
    // Writes the chosen market's figures to path; the text of what went wrong
    // otherwise.
    std::optional<std::string> exportCsv(const QString& path) const;
    // Writes both charts side by side to path, as PNG or SVG by its ending,
    // and says where in the status line; the text of what went wrong
    // otherwise.
    std::optional<std::string> saveChart(const QString& path);
    // The projector view while it is open.
    ProjectorView* projector() const { return projector_; }

public slots:
    void showMarket(int index);
    void showCommand(int row);
    void exportCsvAsked();
    // Shows the figure chosen in the box in both charts.
    void showFigure();
    // Asks for a file and saves the charts to it.
    void saveChartAsked();
    // Opens the projector view at the command shown.
    void showToClass();
    // Finishes the market's last round where it stopped, then shows the
    // market again.
    void finishRound();
    // Writes everything the stick of the firm in the selected row should
    // hold now; asks for the firm when no row is selected.
    void replaceLostStick();

private:
    // The figure chosen in the box.
    ChartFigure shownFigure() const;
    // The round of the command in the row: 0 for the initialization.
    int roundOf(int row) const;
    // "Market bay, round 2", "Market bay, initialization (not complete)".
    QString commandTitle(int row) const;
    // Reads the figures of every round of the market shown, for the lines.
    void readRounds();
    void showBarChart();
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
    // The figures of the command shown, and of every round of the market.
    std::optional<std::vector<LeagueRow>> shownRows_;
    std::vector<RoundRows> rounds_;
    QPointer<ProjectorView> projector_;
    // Where the last picture went, for the next file box.
    QString chartFolder_;
};

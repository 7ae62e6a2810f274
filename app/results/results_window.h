// The results window: the record's markets and commands; for the chosen one a
// ranked league table with columns to pick, charts of a chosen figure to
// save or show the class; "Export CSV...", "Finish round" for a stopped last
// round and "Replace a lost stick". The figures and texts are record/'s; it
// shows and asks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/charts/chart_builder.h"
#include "app/results/projector_view.h"
#include "record/league_table.h"
#include "record/market_record.h"

class FigureChart;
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
    // The figure both charts show, and the charts.
    QComboBox* figureBox;
    FigureChart* barChart;
    FigureChart* lineChart;
    QPushButton* saveChartButton;
    // "Show to the class".
    QPushButton* projectorButton;
    QPushButton* exportButton;
    // "Save as PDF..." and "Print...": the league page and a page per firm.
    QPushButton* pdfButton;
    QPushButton* printButton;
    QPushButton* finishButton;
    // "Replace a lost stick".
    QPushButton* reissueButton;
    // Says where the last export went.
    QLabel* statusLine;

    // Shows the market named (the newest of that name) and its round, as
    // --market and --round name them; without a round, the market's last
    // command. The text of why not where the record has no such command.
    std::optional<std::string> choose(const std::optional<std::string>& market, std::optional<int> round);
    // The folder of the command shown, empty when none.
    std::string shownCommand() const;
    // The market's round of the command shown: 0 for its initialization.
    int shownRound() const;
    // Writes the chosen market's figures through the round shown to path,
    // exactly that file; otherwise the line that says why not.
    std::optional<std::string> exportCsv(const QString& path) const;
    // Writes the results of the command shown to path as a PDF: the league
    // page and a page per firm; the text of what went wrong otherwise.
    std::optional<std::string> savePdf(const QString& path);
    // Writes both charts side by side to path, as PNG or SVG by its ending,
    // and says where in the status line; the text of what went wrong
    // otherwise.
    std::optional<std::string> saveChart(const QString& path);
    // The projector view while it is open.
    ProjectorView* projector() const { return projector_; }

public slots:
    void showMarket(int index);
    void showCommand(int row);
    // Asks where to save the CSV, suggesting "<market>-round-<N>.csv" in the
    // folder of the last export, and says in the status line where it went.
    void exportCsvAsked();
    void savePdfAsked();
    void printAsked();
    // Shows the figure chosen in the box in both charts.
    void showFigure();
    // Asks for a file and saves the charts to it.
    void saveChartAsked();
    // Opens the projector view at the command shown.
    void showToClass();
    // Shows or hides the table's column of that key, here and in every
    // window from now on.
    void setColumnShown(const std::string& key, bool shown);
    // Finishes the market's last round where it stopped, then shows the
    // market again.
    void finishRound();
    // Asks which firm's stick is lost, offering the firm of the selected row,
    // and writes everything that stick should hold now.
    void replaceLostStick();

private:
    // Asks where to save a file of the shown round, offering its suggested
    // name in the folder used last; the path with its extension, or nothing
    // where the instructor cancelled.
    std::optional<std::string> askSavePath(const QString& title, const QString& filter, const std::string& extension);
    // The folder of the last file saved (a CSV, a PDF or a picture), kept in
    // the settings; the home folder at first, or where that folder has gone.
    QString exportFolder() const;
    // Keeps the folder of the file saved for the next file box.
    void keepExportFolder(const std::string& path);
    // Says in the status line that the file is saved, and remembers its folder.
    void saved(const std::string& path);
    // Asks for the path, writes the file there with write, and says the outcome
    // in the status line or in an error box.
    void saveAsked(const QString& title, const QString& filter, const std::string& extension,
                   const std::function<std::optional<std::string>(const QString&)>& write);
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
    // The firm the operator names, the selected row's offered first; nothing
    // when the operator cancels.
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
    // The table's columns as shown now.
    std::vector<LeagueColumn> columns_;
    ColumnChoice columnChoice_;
    // The column the instructor sorted by, and how; the rank where none.
    std::string sortKey_ = RankKey;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

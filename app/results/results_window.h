// The results window: the record's markets and commands; for the chosen one a
// ranked league table with columns to pick, charts of a chosen figure to
// save, show the class or read as tables; "Export CSV...", "Save as PDF...",
// "Print...", "Finish round" for a stopped last round and "Replace a lost
// stick". While it is open it follows the record, whichever program changes
// it. It opens at a size that fits the screen, or where it was last, and
// closes with Escape or Ctrl+W. The market's results are record/'s
// (market_results.h); it shows and asks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/charts/chart_figure.h"
#include "app/results/projector_view.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "record/store/record_signature.h"

class ChartTable;
class FigureChart;
class LeagueTableView;
class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QtOperator;
class RecordWatch;
struct GameState;
struct ResultsDocument;

class ResultsWindow : public QWidget {
    Q_OBJECT

public:
    ResultsWindow(const MarketRecord& record, GameState& state, QtOperator& op, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // Looks at the record now and shows what changed since it last looked:
    // the same market, round and firm as before, unless the market's latest
    // round was shown; then the latest round now, of the newest market where
    // that was the one shown. The window looks by itself while it is shown.
    void refresh();

    // Shows the market named (the newest of that name) and its round, as
    // --market and --round name them; without a round, the market's last
    // command. The text of why not where the record has no such command.
    std::optional<std::string> choose(const std::optional<std::string>& market, std::optional<int> round);
    // The same, saying why not in the heading.
    void showChosen(const std::optional<std::string>& market, std::optional<int> round);
    // The folder of the command shown, empty when none.
    std::string shownCommand() const;
    // The market's round of the command shown: 0 for its initialization.
    int shownRound() const;
    // Writes the chosen market's figures through the round shown to path,
    // exactly that file; otherwise the line that says why not.
    std::optional<std::string> exportCsv(const QString& path) const;
    // Writes the results of the command shown to path as a PDF: the league
    // page and a page per firm, charting the figure chosen; the text of what
    // went wrong otherwise.
    std::optional<std::string> savePdf(const QString& path);
    // Prints the same document to the printer as it is set up ("Print..."
    // after its dialog): the pages of its page range, every page where it
    // has none, numbered as in the whole document, and its copies where the
    // printer does not make them itself; the text of what went wrong
    // otherwise.
    std::optional<std::string> printTo(QPrinter& printer);
    // Writes both charts side by side to path, as PNG or SVG by its ending,
    // and says where in the status line; the text of what went wrong
    // otherwise.
    std::optional<std::string> saveChart(const QString& path);
    // Opens the projector view at the command shown, full screen on the
    // projector's screen ("Show to the class", and --results --show).
    void showToClass();
    // The projector view while it is open.
    ProjectorView* projector() const { return projector_; }

protected:
    // Opens where it was last, or at the size it asks for, on its screen;
    // follows the record while shown, and keeps its place when hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Escape closes the window, where nothing in it took the key.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The window's widgets, made once by the constructor.
    struct Parts {
        QLabel* marketLabel = nullptr;
        QComboBox* marketBox = nullptr;
        QLabel* commandLabel = nullptr;
        QListWidget* commandList = nullptr;
        QLabel* heading = nullptr;
        LeagueTableView* table = nullptr;
        // The figure both charts show, and the charts.
        QComboBox* figureBox = nullptr;
        FigureChart* barChart = nullptr;
        FigureChart* lineChart = nullptr;
        // "Show as table": each chart's values as a table in its place.
        QPushButton* tableButton = nullptr;
        QStackedWidget* barPlace = nullptr;
        QStackedWidget* linePlace = nullptr;
        ChartTable* barTable = nullptr;
        ChartTable* lineTable = nullptr;
        QPushButton* saveChartButton = nullptr;
        // "Show to the class".
        QPushButton* projectorButton = nullptr;
        QPushButton* exportButton = nullptr;
        // "Save as PDF..." and "Print...": the league page and a page per firm.
        QPushButton* pdfButton = nullptr;
        QPushButton* printButton = nullptr;
        QPushButton* finishButton = nullptr;
        // "Replace a lost stick".
        QPushButton* reissueButton = nullptr;
        // Says where the last export went.
        QLabel* statusLine = nullptr;
    };
    // The tests reach the widgets through it.
    friend struct ResultsWindowProbe;

    // The constructor's parts: the widgets, their places, their signals,
    // and the markets of the record.
    void makeParts();
    void layOut();
    void connectParts();
    void readMarkets();
    // Reads the record's markets into the market box, newest first, without
    // showing one; false, with why in the heading, where none can be shown.
    bool loadMarkets();
    // The box's index of the market the window shows first; -1 for none.
    int firstMarketIndex() const;
    // The box's index of the market in that folder; -1 where none is.
    int marketIndexOf(const std::string& folder) const;
    // The row the window shows first in a market: its last round, or its
    // last command where it has no round; -1 for none.
    int firstRow() const;
    // The row of a command of the market shown; -1 for none.
    int rowOf(const MarketCommand* command) const;
    // Shows what changed in the record, as refresh says.
    void followRecord(const RecordChange& change);
    // Shows the charts or their tables in their places.
    void showChartsAsTables(bool tables);
    // The window's place and size: the one kept, else the size asked for
    // fitted to the screen's free area; and once the window manager has
    // framed it, within that area with its frame.
    void placeOnScreen();
    void fitFrame();
    void keepGeometry() const;
    // Enables the buttons that need a market, or disables them all.
    void offerMarketButtons(bool enabled);

    void showMarket(int index);
    // Reads the market's results and lists its commands, choosing none.
    void loadMarket(int index);
    void showCommand(int row);
    // The market chosen in the box; nothing when none is.
    std::optional<MarketEntry> shownMarket() const;
    // The command in the row of the list; nothing where there is none.
    const MarketCommand* commandAt(int row) const;
    const MarketCommand* currentCommand() const;
    // The figure chosen in the box.
    ChartFigure shownFigure() const;
    // Shows the figure chosen in the box in both charts.
    void showFigure();
    void showBarChart();
    void showLineChart();
    // Offers "Finish round" for the command in the row when it is the
    // market's last and can be finished, and says why not otherwise.
    void offerFinish(int row);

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
    // Asks where to save the CSV, suggesting "<market>-round-<N>.csv" in the
    // folder of the last export, and says in the status line where it went.
    void exportCsvAsked();
    void savePdfAsked();
    // Reads the document of the command shown, charting the figure chosen,
    // for the printer; the text of what went wrong otherwise.
    std::optional<std::string> readDocument(ResultsDocument& document) const;
    // Asks for the printer, its pages and copies, and prints.
    void printAsked();
    // Asks for a file and saves the charts to it.
    void saveChartAsked();
    // Finishes the market's last round where it stopped, then shows the
    // market again.
    void finishRound();
    // Asks which firm's stick is lost, offering the firm of the selected row,
    // and writes everything that stick should hold now.
    void replaceLostStick();
    // The firm the operator names, the selected row's offered first; nothing
    // when the operator cancels.
    std::optional<int> chooseFirm();

    MarketRecord record_;
    GameState& state_;
    QtOperator& operator_;
    Parts parts_;
    std::vector<MarketEntry> markets_;
    // The results of the market shown, or why they could not be read.
    std::optional<MarketResults> results_;
    std::optional<std::string> resultsProblem_;
    QPointer<ProjectorView> projector_;
    RecordWatch* watch_ = nullptr;
    // What changed while a box of the window's own was open.
    RecordChange deferred_;
    // Whether the window has been placed on its screen, and fitted to it
    // with the window manager's frame.
    bool placed_ = false;
    bool frameFitted_ = false;
};

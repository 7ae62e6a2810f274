/*
 * Shows a record of markets and their commands, with a ranked table and two charts, and starts the
 * exports and repairs asked for there. Choosing a market loads its commands_ and rounds_, draws
 * the lines over the rounds and then selects a row; that selection fills the table, shownRows_ and
 * the bars. Readings for display go through Attempt, which turns a failure into text for the
 * heading or a tooltip. Row numbers in commandList are indexes into commands_, while marketBox
 * runs opposite to markets_, so these pairs must change together. Finishing a round reloads the
 * market.
 */
#include "app/results_window.h"

#include <algorithm>
#include <fstream>
#include <functional>

#include <QComboBox>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/box_frame.h"
#include "app/chart_picture.h"
#include "app/command_runner.h"
#include "app/figure_chart.h"
#include "app/qt_operator.h"
#include "app/saved_file.h"
#include "game/state.h"
#include "record/league_table.h"
#include "record/market_export.h"
#include "record/record_failure.h"
#include "record/reissue.h"
#include "record/round_finish.h"
#include "record/stick_files.h"

namespace {

// Takes the text as local 8-bit, the encoding exportCsv and saveChart go back to for file names.
// Reading stops at a zero byte, since only the C string is passed.
QString FromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

// A cell that sorts by its number where it holds one.
QTableWidgetItem* Cell(const std::string& text)
{
    auto* item = new QTableWidgetItem;
    bool whole = false;
    const qlonglong number = FromLocal(text).toLongLong(&whole);
    bool real = false;
    const double share = FromLocal(text).toDouble(&real);
    // A whole number is tried first, so "7" is kept as an integer and "12.5" as a real. Stored as
    // numbers, 9 sorts before 10; as texts "10" would come first. An empty text is neither and
    // stays text.
    if (whole)
        item->setData(Qt::DisplayRole, number);
    else if (real)
        item->setData(Qt::DisplayRole, share);
    else
        item->setText(FromLocal(text));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// A tooltip shows what looks like markup as markup; a text that holds a market
// name or a path must show as it is.
QString PlainToolTip(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

QString CommandCaption(const CommandEntry& command, int round)
{
    QString caption = command.kind == "round" ? QStringLiteral("Round %1").arg(round) : QStringLiteral("Initialize");
    // An interrupted command gets this mark alone, even when it is not complete either.
    if (command.interrupted)
        return caption + QStringLiteral(" (interrupted)");
    if (!command.complete)
        caption += QStringLiteral(" (not complete)");
    return caption;
}

// Runs a reading of the record; what went wrong, as the error box would say
// it with the file it concerns, or nothing. Nothing may escape a slot.
std::optional<std::string> Attempt(const std::function<void()>& reading)
{
    try {
        reading();
        return std::nullopt;
    } catch (const RecordFailure& failure) {
        // This branch stands apart because only a RecordFailure can name the file it concerns.
        return WithFullStop(failure.withPath());
    } catch (const std::exception& failure) {
        return WithFullStop(failure.what());
    }
}

} // namespace

// Builds the widgets, connects them, then reads the markets and opens one. The figure box is
// filled before its signal is connected, so filling it draws nothing; the market box is filled
// after, and needs its signals blocked.
ResultsWindow::ResultsWindow(const MarketRecord& record, GameState& state, QtOperator& op, QWidget* parent)
    : QWidget(parent), record_(record), state_(state), operator_(op)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Results"));

    marketBox = new QComboBox(this);
    commandList = new QListWidget(this);
    heading = new QLabel(this);
    // The heading names the market and quotes an error text, both from the
    // record's files; a name such as "<h1>bay</h1>" must show as typed.
    heading->setTextFormat(Qt::PlainText);
    table = new QTableWidget(this);
    figureBox = new QComboBox(this);
    for (ChartFigure figure : ChartFigures)
        figureBox->addItem(QString::fromStdString(FigureName(figure)));
    barChart = new FigureChart(this);
    lineChart = new FigureChart(this);
    saveChartButton = new QPushButton(QStringLiteral("Save chart..."), this);
    saveChartButton->setToolTip(QStringLiteral("Saves both charts side by side as a PNG or SVG picture."));
    projectorButton = new QPushButton(QStringLiteral("Show to the class"), this);
    projectorButton->setToolTip(QStringLiteral("Shows the ranked firms and the chart full screen, for a projector: "
                                               "Left and Right step through the rounds, Escape leaves."));
    // The path of a saved picture, from the file box: shown as typed, on a
    // line of its own below the charts, cut where the window ends and whole
    // in the tooltip.
    chartStatus = new QLabel(this);
    chartStatus->setTextFormat(Qt::PlainText);
    // With its width ignored, a long path cannot force the window to grow wider.
    chartStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A line high when empty too, so that the charts keep their size when
    // it tells of a picture.
    chartStatus->setMinimumHeight(chartStatus->fontMetrics().height());
    exportButton = new QPushButton(QStringLiteral("Export CSV..."), this);
    finishButton = new QPushButton(QStringLiteral("Finish round"), this);
    reissueButton = new QPushButton(QStringLiteral("Replace a lost stick"), this);
    reissueButton->setToolTip(QStringLiteral("Writes everything the selected firm's stick should hold now: its "
                                             "firmfile, its latest result file and, for firm 1, the parameters."));

    table->setColumnCount(static_cast<int>(LeagueColumns.size()));
    QStringList titles;
    for (const std::string& title : LeagueColumns)
        titles << FromLocal(title);
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSortingEnabled(true);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Market"), this));
    side->addWidget(marketBox);
    side->addWidget(commandList, 1);
    side->addWidget(exportButton);
    side->addWidget(finishButton);
    side->addWidget(reissueButton);
    auto* chartBar = new QHBoxLayout;
    auto* figureLabel = new QLabel(QStringLiteral("&Chart:"), this);
    figureLabel->setBuddy(figureBox);
    chartBar->addWidget(figureLabel);
    chartBar->addWidget(figureBox);
    chartBar->addStretch(1);
    chartBar->addWidget(saveChartButton);
    chartBar->addWidget(projectorButton);
    auto* charts = new QHBoxLayout;
    charts->addWidget(barChart);
    charts->addWidget(lineChart);
    auto* main = new QVBoxLayout;
    main->addWidget(heading);
    main->addWidget(table, 1);
    main->addLayout(chartBar);
    main->addLayout(charts, 1);
    main->addWidget(chartStatus);
    auto* all = new QHBoxLayout(this);
    all->addLayout(side);
    all->addLayout(main, 1);
    resize(980, 640);

    connect(marketBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showMarket);
    connect(commandList, &QListWidget::currentRowChanged, this, &ResultsWindow::showCommand);
    connect(exportButton, &QPushButton::clicked, this, &ResultsWindow::exportCsvAsked);
    connect(finishButton, &QPushButton::clicked, this, &ResultsWindow::finishRound);
    connect(reissueButton, &QPushButton::clicked, this, &ResultsWindow::replaceLostStick);
    connect(figureBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showFigure);
    connect(saveChartButton, &QPushButton::clicked, this, &ResultsWindow::saveChartAsked);
    connect(projectorButton, &QPushButton::clicked, this, &ResultsWindow::showToClass);
    // Nothing is loaded yet, so this draws the empty charts, which stay when the constructor
    // returns early below.
    showFigure();

    // A record that cannot be read is said in the heading; the window stays.
    if (const std::optional<std::string> problem = Attempt([&] { markets_ = record_.markets(); })) {
        heading->setText(FromLocal(*problem));
        exportButton->setEnabled(false);
        finishButton->setEnabled(false);
        reissueButton->setEnabled(false);
        saveChartButton->setEnabled(false);
        projectorButton->setEnabled(false);
        return;
    }
    // Newest first: the market of this week is the one wanted most often,
    // unless it has no name and a market with one is there.
    int preferred = -1;
    {
        // The first item added becomes the current one, which would call showMarket before the box
        // is full and before the preferred market is known.
        const QSignalBlocker quiet(marketBox);
        for (auto it = markets_.rbegin(); it != markets_.rend(); ++it) {
            const std::string name = it->name.empty() ? std::string("(no name)") : it->name;
            // The count before adding is the index the item is about to get. With an unnamed
            // newest market and "bay" before it, preferred becomes 1; later named markets no
            // longer change it.
            if (preferred < 0 && !it->name.empty())
                preferred = marketBox->count();
            marketBox->addItem(FromLocal(name + "  (" + it->initialized + ")"));
        }
    }
    if (markets_.empty())
        heading->setText(QStringLiteral("The record holds no market yet."));
    exportButton->setEnabled(!markets_.empty());
    // Both stay off until showMarket and offerFinish have seen the commands of a market.
    finishButton->setEnabled(false);
    reissueButton->setEnabled(false);
    saveChartButton->setEnabled(!markets_.empty());
    projectorButton->setEnabled(!markets_.empty());
    if (markets_.empty())
        return;
    // Where no market has a name, preferred is still -1 and the newest, at index 0, is taken.
    preferred = std::max(preferred, 0);
    marketBox->setCurrentIndex(preferred);
    // The box already stands at 0 after filling, so choosing 0 sends no signal; this direct call
    // is what loads the market then.
    showMarket(preferred);
}

std::string ResultsWindow::shownCommand() const
{
    const int row = commandList->currentRow();
    if (row < 0 || row >= static_cast<int>(commands_.size()))
        return std::string();
    return commands_[static_cast<std::size_t>(row)].folder;
}

// Returns a copy, so the caller's entry stays valid while a command runs or the lists are loaded
// again.
std::optional<MarketEntry> ResultsWindow::shownMarket() const
{
    const int index = marketBox->currentIndex();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return std::nullopt;
    // The box lists the markets from last to first: of three, index 0 is markets_[2] and index 2
    // is markets_[0].
    return markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
}

// Empties what belonged to the previous market before reading the new one, so that a failed
// reading leaves an empty list and no old lines beside the error text.
void ResultsWindow::showMarket(int index)
{
    // Cleared before the list, because clearing the list can change the current row and so call
    // showCommand, which must not find entries of the old market.
    commands_.clear();
    commandList->clear();
    reissueButton->setEnabled(false);
    rounds_.clear();
    showLineChart();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return;
    const MarketEntry& market = markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
    if (const std::optional<std::string> problem = Attempt([&] { commands_ = record_.commands(market.folder); })) {
        heading->setText(FromLocal(*problem));
        return;
    }
    // A stick is replaced with the market's latest files, whichever command
    // is shown.
    reissueButton->setEnabled(!commands_.empty());
    // Counts rounds only, as roundOf does. An initialization and two rounds give the captions
    // "Initialize", "Round 1" and "Round 2", and lastRound is 2, the row of the second round. A
    // stopped round counts too.
    int round = 0;
    int lastRound = -1;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].kind == "round") {
            ++round;
            lastRound = static_cast<int>(i);
        }
        commandList->addItem(CommandCaption(commands_[i], round));
    }
    // Read once here and kept in rounds_, so that a change of figure redraws the lines without
    // reading the record again. The row is chosen last, since that runs showCommand.
    readRounds();
    showLineChart();
    // The last round is what the instructor looks at first.
    commandList->setCurrentRow(lastRound >= 0 ? lastRound : static_cast<int>(commands_.size()) - 1);
}

// Clears the table, the kept rows and the bars first, then reads the command. Each early return
// therefore leaves them empty, never with the figures of the command shown before.
void ResultsWindow::showCommand(int row)
{
    // With sorting on, a row could move as soon as its cell in the sorted column is set, and the
    // cells after it would land in another firm's row. It goes on again once the table is filled.
    table->setSortingEnabled(false);
    table->setRowCount(0);
    shownRows_.reset();
    showBarChart();
    // Offered before the figures are read, because a stopped round can perhaps be finished even
    // where its table cannot be shown.
    offerFinish(row);
    if (row < 0 || row >= static_cast<int>(commands_.size()))
        return;
    const std::string& folder = commands_[static_cast<std::size_t>(row)].folder;
    std::string title;
    // Two cases are kept apart: a reading that fails gives an error text, while a command without
    // figures leaves this empty and is no error.
    std::optional<std::vector<LeagueRow>> rows;
    if (const std::optional<std::string> problem = Attempt([&] {
            title = ResultsHeading(record_, folder);
            rows = ReadLeagueTable(record_, folder);
        })) {
        heading->setText(FromLocal(*problem));
        return;
    }
    heading->setText(FromLocal(title));
    if (!rows) {
        heading->setText(heading->text() + QStringLiteral(": no figures kept"));
        return;
    }
    // The cells need their rows first: setItem does not add rows to the table.
    table->setRowCount(static_cast<int>(rows->size()));
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const std::vector<std::string> cells = LeagueCells((*rows)[r]);
        for (std::size_t c = 0; c < cells.size(); ++c)
            table->setItem(static_cast<int>(r), static_cast<int>(c), Cell(cells[c]));
    }
    table->setSortingEnabled(true);
    table->resizeColumnsToContents();
    // Kept for showFigure, which redraws the bars from these rows when another figure is chosen.
    shownRows_ = rows;
    showBarChart();
}

// Starts from a disabled button without a tooltip and enables it only once a plan for finishing
// was made. The plan serves the offer alone; finishRound makes its own.
void ResultsWindow::offerFinish(int row)
{
    finishButton->setEnabled(false);
    finishButton->setToolTip(QString());
    const std::optional<MarketEntry> market = shownMarket();
    if (!market || row < 0 || row >= static_cast<int>(commands_.size()))
        return;
    if (row != static_cast<int>(commands_.size()) - 1) {
        finishButton->setToolTip(QStringLiteral("Only the market's last round can be finished."));
        return;
    }
    std::optional<RoundFinish> finish;
    // PlanRoundFinish refuses by throwing, so the text of the failure is the reason the tooltip
    // gives. Past this check finish holds a plan and may be dereferenced.
    if (const std::optional<std::string> problem = Attempt([&] { finish = PlanRoundFinish(record_, *market); })) {
        finishButton->setToolTip(PlainToolTip(FromLocal(*problem)));
        return;
    }
    finishButton->setEnabled(true);
    // An empty list does not mean there is nothing to do: the record itself may still need
    // completing, so the button stays enabled.
    if (finish->remaining.empty()) {
        finishButton->setToolTip(QStringLiteral("Every result file of this round was written; finishing completes "
                                                "its record."));
        return;
    }
    // For remaining firms 2 and 5 the tooltip names "resultfile2, resultfile5".
    QStringList names;
    for (int firm : finish->remaining)
        names << QStringLiteral("resultfile%1").arg(firm);
    finishButton->setToolTip(QStringLiteral("Writes ") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(" to the firms' sticks: the bytes the whole round would have written."));
}

// Turns the box's index into a figure, which works because the constructor added the items in the
// order of ChartFigures.
ChartFigure ResultsWindow::shownFigure() const
{
    const int index = std::max(figureBox->currentIndex(), 0);
    // The index is held within the array at both ends: -1, an empty choice, gives the first
    // figure, and one past the end gives the last.
    return ChartFigures[std::min<std::size_t>(static_cast<std::size_t>(index), std::size(ChartFigures) - 1)];
}

// Counts the rounds up to and including the row. For an initialization followed by two rounds, row
// 0 gives 0 and row 2 gives 2; row -1 gives 0, as the loop does not run.
int ResultsWindow::roundOf(int row) const
{
    int round = 0;
    for (int i = 0; i <= row && i < static_cast<int>(commands_.size()); ++i) {
        if (commands_[static_cast<std::size_t>(i)].kind == "round")
            ++round;
    }
    return round;
}

// Names a command outside the list, on a saved picture or a projector page, for example "Market
// bay, round 2 (interrupted)". It is empty when no valid row is chosen.
QString ResultsWindow::commandTitle(int row) const
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market || row < 0 || row >= static_cast<int>(commands_.size()))
        return QString();
    const CommandEntry& command = commands_[static_cast<std::size_t>(row)];
    QString title = QStringLiteral("Market ") + FromLocal(market->name.empty() ? "(no name)" : market->name);
    const int round = roundOf(row);
    title += command.kind == "round" ? QStringLiteral(", round %1").arg(round) : QStringLiteral(", initialization");
    if (command.interrupted)
        return title + QStringLiteral(" (interrupted)");
    if (!command.complete)
        title += QStringLiteral(" (not complete)");
    return title;
}

// Relies on commands_ being loaded and in order, since the round numbers are counted from it.
void ResultsWindow::readRounds()
{
    rounds_.clear();
    int round = 0;
    for (const CommandEntry& command : commands_) {
        if (command.kind != "round")
            continue;
        // The number goes up before the reading is tried, so a failed round keeps its place: if
        // round 2 of three cannot be read, the entries are still numbered 1, 2 and 3, the second
        // without rows.
        RoundRows one{++round, std::nullopt};
        // A round whose figures cannot be read is a gap in the lines; the
        // table of that round says why when it is chosen.
        Attempt([&] { one.rows = ReadLeagueTable(record_, command.folder); });
        rounds_.push_back(std::move(one));
    }
}

// Draws from shownRows_ and the list's current row, so both must belong to the same command;
// showCommand resets the rows before its first call here.
void ResultsWindow::showBarChart()
{
    const int row = commandList->currentRow();
    if (row < 0 || row >= static_cast<int>(commands_.size())) {
        // FirmBars still supplies the data without a row, but its title and empty text are
        // replaced, as there is no round to name.
        ChartData nothing = FirmBars(std::nullopt, shownFigure(), 0);
        nothing.title = QString::fromStdString(FigureName(shownFigure())) + QStringLiteral(" by firm");
        nothing.emptyText = QStringLiteral("Nothing to chart.");
        barChart->setData(nothing);
        return;
    }
    barChart->setData(FirmBars(shownRows_, shownFigure(), roundOf(row)));
}

void ResultsWindow::showLineChart()
{
    lineChart->setData(RoundLines(rounds_, shownFigure()));
}

// Redraws from rows already in memory; no file is read.
void ResultsWindow::showFigure()
{
    showBarChart();
    showLineChart();
}

// Works from the market chosen in the box; the command selected in the list plays no part.
std::optional<std::string> ResultsWindow::exportCsv(const QString& path) const
{
    const int index = marketBox->currentIndex();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return std::string("No market is chosen");
    // The whole text is made before the file is opened. Opening empties an existing file, so a
    // reading that fails must come first to leave it as it was.
    std::string csv;
    if (const std::optional<std::string> problem = Attempt(
            [&] { csv = MarketCsv(record_, markets_[markets_.size() - 1 - static_cast<std::size_t>(index)].folder); }))
        return problem;
    // Binary mode keeps the bytes as MarketCsv made them, with no change of line ends.
    std::ofstream stream(path.toLocal8Bit().toStdString(), std::ios::binary | std::ios::trunc);
    stream.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    // Closing flushes what is still buffered, so a full disk may show only here; the check must
    // come after it. A file that could not be opened fails the same check.
    stream.close();
    if (stream.fail())
        return "Could not write " + path.toLocal8Bit().toStdString();
    return std::nullopt;
}

void ResultsWindow::exportCsvAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export CSV"), QString(),
                                                      QStringLiteral("CSV files (*.csv)"));
    // An empty path means the box was cancelled, which is no error.
    if (path.isEmpty())
        return;
    if (const std::optional<std::string> problem = exportCsv(path))
        operator_.showError(WithFullStop(*problem));
}

// The format comes from the ending of the path. The picture is complete in memory before
// SaveWholeFile starts, so a failure to draw it leaves the file untouched.
std::optional<std::string> ResultsWindow::saveChart(const QString& path)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return std::string("Choose a file name that ends in .png or .svg");
    // Takes the data the two charts show now, so the picture has the same figure and command as
    // the window.
    const QByteArray bytes =
        ChartPicture({barChart->data(), lineChart->data()}, *format, font(), commandTitle(commandList->currentRow()));
    if (bytes.isEmpty())
        return std::string("The picture of the charts could not be made");
    const std::string file = path.toLocal8Bit().toStdString();
    if (const std::optional<std::string> problem = SaveWholeFile(state_.files.system(), file, bytes.toStdString()))
        return "The charts could not be saved to " + file + ": " + *problem;
    chartStatus->setText(QStringLiteral("Charts saved to ") + path + QStringLiteral("."));
    chartStatus->setToolTip(PlainToolTip(chartStatus->text()));
    return std::nullopt;
}

void ResultsWindow::saveChartAsked()
{
    QFileDialog box(this, QStringLiteral("Save chart"), chartFolder_);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setNameFilters({QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")});
    // A name typed without an ending gets the chosen kind's.
    box.setDefaultSuffix(QStringLiteral("png"));
    // The chosen filter alone would not change the ending, so the suffix follows it. The box is
    // the connection's context, which ends the connection with the box whose reference the lambda
    // holds.
    connect(&box, &QFileDialog::filterSelected, &box, [&box](const QString& filter) {
        box.setDefaultSuffix(filter.contains(QStringLiteral("svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    const std::optional<MarketEntry> market = shownMarket();
    box.selectFile(SuggestedPictureName(market ? FromLocal(market->name) : QString(),
                                        roundOf(commandList->currentRow()), shownFigure()));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return;
    const QString path = box.selectedFiles().front();
    // A typed ending is kept by the box, so "bay.jpg" can arrive here and is refused by saveChart.
    if (const std::optional<std::string> problem = saveChart(path)) {
        operator_.showError(WithFullStop(*problem));
        return;
    }
    // Remembered only after a successful save, so a folder that could not be written to is not
    // offered next time.
    chartFolder_ = box.directory().absolutePath();
}

// Makes one page for each command, in list order, so that a row number is also a page number and
// the view can open at the command selected here.
void ResultsWindow::showToClass()
{
    if (commands_.empty())
        return;
    QVector<ProjectorPage> pages;
    for (int row = 0; row < static_cast<int>(commands_.size()); ++row) {
        ProjectorPage page;
        // The rows are read anew for each page, as the window keeps those of the initialization
        // only while it is shown.
        page.title = commandTitle(row);
        // A command whose figures cannot be read shows as one that kept
        // none; the window's heading says why when it is chosen.
        Attempt([&] { page.rows = ReadLeagueTable(record_, commands_[static_cast<std::size_t>(row)].folder); });
        page.chart = FirmBars(page.rows, shownFigure(), roundOf(row));
        // The view's own title names the market and the round.
        page.chart.title = QString::fromStdString(FigureName(shownFigure()));
        pages << page;
    }
    // At most one view is meant to be open, so an earlier one is closed before the pointer is
    // replaced.
    if (projector_)
        projector_->close();
    // Without a selected row the view opens at the first page.
    projector_ = new ProjectorView(pages, std::max(commandList->currentRow(), 0), this);
    // Where the computer has a second screen, it is the projector's: the
    // view goes there and the instructor keeps this window.
    QScreen* screen = this->screen();
    for (QScreen* other : QGuiApplication::screens()) {
        if (other != screen) {
            screen = other;
            break;
        }
    }
    // Screen and geometry are set before the view is shown, so that it goes full screen on the
    // chosen screen. With a single screen this is the window's own.
    projector_->setScreen(screen);
    projector_->setGeometry(screen->geometry());
    projector_->showFullScreen();
    projector_->activateWindow();
}

// Runs the finish, loads the market again in either case, and only then tells how it went, so the
// window is up to date behind the message.
void ResultsWindow::finishRound()
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return;
    RoundFinishOutcome outcome;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        // Planned again at the click, since the plan behind the button's offer may be out of date
        // by then.
        const RoundFinish finish = PlanRoundFinish(record_, *market);
        outcome = FinishRound(state_, operator_, record_, finish);
    });
    // The record has changed even where the finish failed on a disk: the
    // copies kept so far, and the button's offer.
    showMarket(marketBox->currentIndex());
    if (failure) {
        operator_.showError(*failure);
        return;
    }
    operator_.ShowNotice(outcome.summary);
    // A problem with the record comes as a second notice after the summary, not as a failure of
    // the finish.
    if (outcome.recordProblem)
        operator_.ShowNotice(*outcome.recordProblem);
}

std::optional<int> ResultsWindow::chooseFirm(const MarketEntry& market)
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    // The firm is read from the cell, not from the row's position, since sorting moves rows. The
    // first column must therefore hold the firm's number, stored as a number by Cell.
    if (selected.size() == 1 && table->item(selected.front().row(), 0) != nullptr)
        return table->item(selected.front().row(), 0)->data(Qt::DisplayRole).toInt();
    // Stays 0 when the count cannot be read, and the range then goes up to MaxFirms. A market of 6
    // firms allows 1 to 6.
    int firms = 0;
    Attempt([&] { firms = MarketFirmCount(record_, market.folder); });
    QInputDialog box;
    box.setWindowTitle(operator_.applicationTitle());
    box.setLabelText(QStringLiteral("Which firm's stick is lost?"));
    // Must follow setLabelText, because the search finds only labels that exist by then.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setInputMode(QInputDialog::IntInput);
    box.setIntRange(1, firms > 0 ? firms : MaxFirms);
    box.setIntValue(1);
    UseDialogFrame(box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.intValue();
}

// The firm is settled before the command starts, so cancelling the question writes nothing. The
// market is not loaded again afterwards, unlike in finishRound.
void ResultsWindow::replaceLostStick()
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return;
    const std::optional<int> firm = chooseFirm(*market);
    if (!firm)
        return;
    ReissueOutcome outcome;
    const std::optional<CommandError> failure =
        RunCommandReporting(state_, [&] { outcome = ReplaceLostStick(state_, operator_, record_, *market, *firm); });
    // On failure the outcome may still be as it was created, so it is not reported.
    if (failure) {
        operator_.showError(*failure);
        return;
    }
    operator_.ShowNotice(ReissueLine(outcome));
}

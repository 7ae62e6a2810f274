#include "app/results/results_window.h"

#include <algorithm>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "app/charts/chart_builder.h"
#include "app/charts/chart_picture.h"
#include "app/charts/chart_table.h"
#include "app/charts/figure_chart.h"
#include "app/command_runner.h"
#include "app/game_text.h"
#include "app/results/league_table_view.h"
#include "app/results/record_watch.h"
#include "app/results/results_document.h"
#include "app/results/results_pdf.h"
#include "app/results/results_settings.h"
#include "app/results/window_fit.h"
#include "app/window/box_frame.h"
#include "app/window/qt_operator.h"
#include "app/window/shown_text.h"
#include "game/files/file_system.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "record/disks/reissue.h"
#include "record/disks/round_finish.h"
#include "record/exports/export_file.h"
#include "record/exports/export_name.h"
#include "record/exports/market_export.h"
#include "record/markets/command_choice.h"
#include "record/markets/stick_files.h"
#include "record/store/record_failure.h"

namespace {

// The width of the market box, in characters: a short name and its time,
// "bay  (16 Dec 2026 09:40)"; a longer name is whole in the box's list. Any
// wider and the charts beside the list lose room on a screen 1024 wide.
constexpr int MarketBoxCharacters = 26;

const QString ExportFolderKey = QStringLiteral("results/exportFolder");

// Runs a reading of the record; what went wrong, as the error box would say
// it with the file it concerns, or nothing. Nothing may escape a slot.
std::optional<std::string> Attempt(const std::function<void()>& reading)
{
    const std::optional<std::string> failure = FailureText(reading);
    if (!failure)
        return std::nullopt;
    return WithFullStop(*failure);
}

// Prints the document as the printer is set up: the pages of the range its
// dialog chose, in the order it chose, and the copies it does not make
// itself. Qt leaves the range and the order to the program.
std::optional<std::string> PrintDocument(QPrinter& printer, const ResultsDocument& document)
{
    PageSelection selection;
    if (printer.printRange() == QPrinter::PageRange)
        selection.pages = printer.pageRanges();
    selection.lastFirst = printer.pageOrder() == QPrinter::LastPageFirst;
    if (!printer.supportsMultipleCopies()) {
        selection.copies = printer.copyCount();
        selection.collate = printer.collateCopies();
    }
    if (PaintResultsDocument(printer, document, selection) > 0)
        return std::nullopt;
    return "No page of the results is in the range chosen: they have pages 1 to " +
           std::to_string(ResultsPageCount(document)) + ".";
}

} // namespace

ResultsWindow::ResultsWindow(const MarketRecord& record, GameState& state, QtOperator& op, QWidget* parent)
    : QWidget(parent), record_(record), state_(state), operator_(op)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Results"));
    makeParts();
    layOut();
    connectParts();
    showFigure();
    // Its first look before the markets are read: whatever changes from now
    // on is followed.
    watch_ = new RecordWatch(record_, this);
    connect(watch_, &RecordWatch::changed, this, &ResultsWindow::followRecord);
    readMarkets();
}

ResultsWindow::~ResultsWindow()
{
    // A program that ends with the window open keeps its place too.
    if (isVisible())
        keepGeometry();
}

void ResultsWindow::refresh()
{
    watch_->check();
}

void ResultsWindow::showEvent(QShowEvent* event)
{
    if (!placed_) {
        placed_ = true;
        placeOnScreen();
    }
    QWidget::showEvent(event);
    // What changed while it was hidden shows at once.
    watch_->check();
    watch_->start();
    QTimer::singleShot(0, this, &ResultsWindow::fitFrame);
}

void ResultsWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimized, it still follows; closed, it has nothing to follow for.
    if (event->spontaneous())
        return;
    watch_->stop();
    keepGeometry();
}

void ResultsWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape comes here only where no part of the window took it: a popup
    // over the window, a list or a box closes first. Not a shortcut, which
    // would be tried before the popup sees the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ResultsWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitFrame();
}

void ResultsWindow::placeOnScreen()
{
    const QSettings settings(SettingsOrganization, SettingsApplication);
    // Qt puts a place kept on a screen that has gone, or is now smaller, on
    // the screen there is.
    if (restoreGeometry(settings.value(WindowGeometryKey).toByteArray())) {
        frameFitted_ = true;
        return;
    }
    setGeometry(FittedWindowGeometry(sizeHint(), screen()->availableGeometry(), GuessedWindowFrame));
}

void ResultsWindow::fitFrame()
{
    if (frameFitted_ || !isVisible())
        return;
    const QRect outer = frameGeometry();
    const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                         outer.right() - geometry().right(), outer.bottom() - geometry().bottom());
    // No frame yet: the window manager has not framed it, or there is none.
    if (frame.isNull())
        return;
    frameFitted_ = true;
    const QRect available = screen()->availableGeometry();
    if (!available.contains(outer))
        setGeometry(FittedWindowGeometry(size(), available, frame));
}

void ResultsWindow::keepGeometry() const
{
    QSettings settings(SettingsOrganization, SettingsApplication);
    settings.setValue(WindowGeometryKey, saveGeometry());
}

void ResultsWindow::makeParts()
{
    Parts& p = parts_;
    p.marketLabel = new QLabel(QStringLiteral("&Market"), this);
    p.marketBox = new QComboBox(this);
    p.marketLabel->setBuddy(p.marketBox);
    // Sized for a name of some length, not by measuring every market of a
    // long record before the window can show.
    p.marketBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    p.marketBox->setMinimumContentsLength(MarketBoxCharacters);
    p.commandLabel = new QLabel(QStringLiteral("&Rounds"), this);
    p.commandList = new QListWidget(this);
    p.commandLabel->setBuddy(p.commandList);
    // A list takes no name from its label for a screen reader; a box does.
    p.commandList->setAccessibleName(QStringLiteral("Rounds"));
    p.heading = new QLabel(this);
    // The heading names the market and quotes an error text, both from the
    // record's files; a name such as "<h1>bay</h1>" must show as typed.
    p.heading->setTextFormat(Qt::PlainText);
    p.table = new LeagueTableView(this);
    p.figureBox = new QComboBox(this);
    for (ChartFigure figure : ChartFigures)
        p.figureBox->addItem(FormedText(FigureName(figure)));
    p.barPlace = new QStackedWidget(this);
    p.linePlace = new QStackedWidget(this);
    p.barChart = new FigureChart(p.barPlace);
    p.lineChart = new FigureChart(p.linePlace);
    p.barTable = new ChartTable(p.barPlace);
    p.lineTable = new ChartTable(p.linePlace);
    p.barPlace->addWidget(p.barChart);
    p.barPlace->addWidget(p.barTable);
    p.linePlace->addWidget(p.lineChart);
    p.linePlace->addWidget(p.lineTable);
    p.tableButton = new QPushButton(QStringLiteral("Show as &table"), this);
    p.tableButton->setCheckable(true);
    p.tableButton->setToolTip(QStringLiteral("Shows the values of both charts as tables in their place, a row per "
                                             "firm; press again for the charts."));
    p.saveChartButton = new QPushButton(QStringLiteral("Save chart..."), this);
    p.saveChartButton->setToolTip(QStringLiteral("Saves both charts side by side as a PNG or SVG picture."));
    p.projectorButton = new QPushButton(QStringLiteral("Show to the class"), this);
    p.projectorButton->setToolTip(QStringLiteral("Shows the ranked firms and the chart full screen, for a projector: "
                                                 "Left and Right step through the rounds, Escape leaves."));
    p.exportButton = new QPushButton(QStringLiteral("Export CSV..."), this);
    p.pdfButton = new QPushButton(QStringLiteral("Save as PDF..."), this);
    p.pdfButton->setToolTip(QStringLiteral("The league table and both charts on one page, then a page per firm with "
                                           "its result file and its line over the rounds, to hand out."));
    p.printButton = new QPushButton(QStringLiteral("Print..."), this);
    p.printButton->setToolTip(p.pdfButton->toolTip());
    p.finishButton = new QPushButton(QStringLiteral("Finish round"), this);
    p.reissueButton = new QPushButton(QStringLiteral("Replace a lost stick"), this);
    p.reissueButton->setToolTip(QStringLiteral("Asks which firm's stick is lost (the selected row's first), then "
                                               "writes everything that stick should hold now: its firmfile, its "
                                               "latest result file and, for firm 1, the parameters."));
    p.statusLine = new QLabel(this);
    // The line names a folder the instructor chose, which may look like markup.
    p.statusLine->setTextFormat(Qt::PlainText);
    p.statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path is cut at the window's edge rather than widening it.
    p.statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A line high when empty too, so that the table and the charts keep
    // their size when it tells where a file went.
    p.statusLine->setMinimumHeight(p.statusLine->fontMetrics().height());
}

void ResultsWindow::layOut()
{
    const Parts& p = parts_;
    auto* side = new QVBoxLayout;
    side->addWidget(p.marketLabel);
    side->addWidget(p.marketBox);
    side->addWidget(p.commandLabel);
    side->addWidget(p.commandList, 1);
    side->addWidget(p.exportButton);
    side->addWidget(p.pdfButton);
    side->addWidget(p.printButton);
    side->addWidget(p.finishButton);
    side->addWidget(p.reissueButton);
    auto* chartBar = new QHBoxLayout;
    auto* figureLabel = new QLabel(QStringLiteral("&Chart:"), this);
    figureLabel->setBuddy(p.figureBox);
    chartBar->addWidget(figureLabel);
    chartBar->addWidget(p.figureBox);
    chartBar->addWidget(p.tableButton);
    chartBar->addStretch(1);
    chartBar->addWidget(p.saveChartButton);
    chartBar->addWidget(p.projectorButton);
    auto* charts = new QHBoxLayout;
    charts->addWidget(p.barPlace);
    charts->addWidget(p.linePlace);
    auto* main = new QVBoxLayout;
    main->addWidget(p.heading);
    // The table as high as ten firms need; the charts take what is left.
    main->addWidget(p.table);
    main->addLayout(chartBar);
    main->addLayout(charts, 1);
    auto* all = new QHBoxLayout;
    all->addLayout(side);
    all->addLayout(main, 1);
    auto* window = new QVBoxLayout(this);
    window->addLayout(all, 1);
    window->addWidget(p.statusLine);
    // From the list to the table, then the charts' controls, then the
    // buttons of the market, as they read.
    QWidget* const reading[] = {p.marketBox, p.commandList, p.table,           p.figureBox,       p.tableButton,
                                p.barTable,  p.lineTable,   p.saveChartButton, p.projectorButton, p.exportButton,
                                p.pdfButton, p.printButton, p.finishButton,    p.reissueButton};
    for (std::size_t i = 1; i < std::size(reading); ++i)
        QWidget::setTabOrder(reading[i - 1], reading[i]);
}

void ResultsWindow::connectParts()
{
    const Parts& p = parts_;
    connect(p.marketBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showMarket);
    connect(p.commandList, &QListWidget::currentRowChanged, this, &ResultsWindow::showCommand);
    connect(p.exportButton, &QPushButton::clicked, this, &ResultsWindow::exportCsvAsked);
    connect(p.pdfButton, &QPushButton::clicked, this, &ResultsWindow::savePdfAsked);
    connect(p.printButton, &QPushButton::clicked, this, &ResultsWindow::printAsked);
    connect(p.finishButton, &QPushButton::clicked, this, &ResultsWindow::finishRound);
    connect(p.reissueButton, &QPushButton::clicked, this, &ResultsWindow::replaceLostStick);
    connect(p.figureBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showFigure);
    connect(p.saveChartButton, &QPushButton::clicked, this, &ResultsWindow::saveChartAsked);
    connect(p.projectorButton, &QPushButton::clicked, this, &ResultsWindow::showToClass);
    connect(p.tableButton, &QPushButton::toggled, this, &ResultsWindow::showChartsAsTables);
    connect(p.barChart, &FigureChart::dataChanged, p.barTable, &ChartTable::setData);
    connect(p.lineChart, &FigureChart::dataChanged, p.lineTable, &ChartTable::setData);
    // Ctrl+W and the desktop's own key to close a window (Ctrl+F4 on some).
    QList<QKeySequence> closing{QKeySequence(Qt::CTRL | Qt::Key_W)};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close)) {
        // One key bound twice would close nothing: Qt calls it ambiguous.
        if (!closing.contains(keys))
            closing << keys;
    }
    for (const QKeySequence& keys : closing)
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

void ResultsWindow::showChartsAsTables(bool tables)
{
    parts_.barPlace->setCurrentIndex(tables ? 1 : 0);
    parts_.linePlace->setCurrentIndex(tables ? 1 : 0);
    parts_.tableButton->setText(tables ? QStringLiteral("Show as &charts") : QStringLiteral("Show as &table"));
}

// Switches the five buttons that need only a market to be there, and turns the other two off even
// when enabled is true. showMarket() and offerFinish() turn those on again, so this must run
// before the first showMarket().
void ResultsWindow::offerMarketButtons(bool enabled)
{
    for (QPushButton* button :
         {parts_.exportButton, parts_.pdfButton, parts_.printButton, parts_.saveChartButton, parts_.projectorButton})
        button->setEnabled(enabled);
    // These two follow the market shown.
    parts_.finishButton->setEnabled(false);
    parts_.reissueButton->setEnabled(false);
}

void ResultsWindow::readMarkets()
{
    if (!loadMarkets())
        return;
    const int first = firstMarketIndex();
    {
        const QSignalBlocker quiet(parts_.marketBox);
        parts_.marketBox->setCurrentIndex(first);
    }
    showMarket(first);
}

bool ResultsWindow::loadMarkets()
{
    const QSignalBlocker quiet(parts_.marketBox);
    parts_.marketBox->clear();
    markets_.clear();
    // A record that cannot be read is said in the heading; the window stays.
    if (const std::optional<std::string> problem = Attempt([&] { markets_ = record_.markets(); })) {
        parts_.heading->setText(ShownText(*problem));
        offerMarketButtons(false);
        return false;
    }
    // Newest first: the market of this week is the one wanted most often.
    for (auto it = markets_.rbegin(); it != markets_.rend(); ++it)
        parts_.marketBox->addItem(FormedText(MarketListing(*it, WindowText)));
    offerMarketButtons(!markets_.empty());
    if (markets_.empty()) {
        parts_.heading->setText(QStringLiteral("The record holds no market yet."));
        return false;
    }
    return true;
}

int ResultsWindow::firstMarketIndex() const
{
    if (markets_.empty())
        return -1;
    return static_cast<int>(markets_.size() - 1 - FirstShownMarket(markets_));
}

int ResultsWindow::marketIndexOf(const std::string& folder) const
{
    for (std::size_t i = 0; i < markets_.size(); ++i) {
        if (markets_[i].folder == folder)
            return static_cast<int>(markets_.size() - 1 - i);
    }
    return -1;
}

int ResultsWindow::firstRow() const
{
    if (!results_)
        return -1;
    return rowOf(results_->lastRound() ? results_->lastRound() : results_->last());
}

int ResultsWindow::rowOf(const MarketCommand* command) const
{
    if (!command)
        return -1;
    return static_cast<int>(command - results_->commands().data());
}

void ResultsWindow::followRecord(const RecordChange& change)
{
    // A box of the window's own is open (a file to save, the printer): what
    // it was opened for stays shown until it closes.
    bool ownBox = false;
    for (QWidget* box = QApplication::activeModalWidget(); box != nullptr && !ownBox; box = box->parentWidget())
        ownBox = box == this;
    if (ownBox) {
        // One retry at a time: a change that comes while one waits joins it.
        const bool waiting = deferred_.any();
        deferred_.marketList = deferred_.marketList || change.marketList;
        deferred_.markets.insert(deferred_.markets.end(), change.markets.begin(), change.markets.end());
        if (!waiting && deferred_.any())
            QTimer::singleShot(RecordWatch::IntervalMilliseconds, this, [this] {
                if (deferred_.any())
                    followRecord(std::exchange(deferred_, RecordChange{}));
            });
        return;
    }
    const std::optional<MarketEntry> market = shownMarket();
    const std::string marketFolder = market ? market->folder : std::string();
    const std::string command = shownCommand();
    const bool latestRow = parts_.commandList->currentRow() == firstRow();
    const bool latest = latestRow && parts_.marketBox->currentIndex() == firstMarketIndex();
    const std::optional<int> firm = parts_.table->selectedFirm();
    if (change.marketList && !loadMarkets()) {
        showMarket(-1);
        return;
    }
    // Following the latest round, the window goes on to the newest market.
    int index = latest ? firstMarketIndex() : marketIndexOf(marketFolder);
    if (index < 0)
        index = firstMarketIndex();
    const bool sameMarket = index >= 0 && index == marketIndexOf(marketFolder);
    {
        const QSignalBlocker quiet(parts_.marketBox);
        parts_.marketBox->setCurrentIndex(index);
    }
    if (sameMarket && !change.touches(marketFolder))
        return;
    loadMarket(index);
    int row = -1;
    if (sameMarket && !latestRow && results_)
        row = rowOf(results_->commandIn(command));
    if (row < 0)
        row = firstRow();
    {
        const QSignalBlocker quiet(parts_.commandList);
        parts_.commandList->setCurrentRow(row);
    }
    showCommand(row);
    if (firm)
        parts_.table->selectFirm(*firm);
}

std::string ResultsWindow::shownCommand() const
{
    const MarketCommand* command = currentCommand();
    // The folder tells one command from another; the text is empty where no row is current.
    return command ? command->folder() : std::string();
}

std::optional<MarketEntry> ResultsWindow::shownMarket() const
{
    // The index is -1 while the box is empty. The entry is returned as a copy, so a caller such as
    // finishRound() keeps its market while the window is read anew.
    const int index = parts_.marketBox->currentIndex();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return std::nullopt;
    return markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
}

const MarketCommand* ResultsWindow::commandAt(int row) const
{
    // Rows of the list and commands of results_ correspond one to one. Null answers for a market
    // that could not be read, for the row -1 of an empty selection and for a row past the end; a
    // command that is not null therefore also proves that results_ is set.
    if (!results_ || row < 0 || row >= static_cast<int>(results_->commands().size()))
        return nullptr;
    return &results_->commands()[static_cast<std::size_t>(row)];
}

const MarketCommand* ResultsWindow::currentCommand() const
{
    return commandAt(parts_.commandList->currentRow());
}

std::optional<std::string> ResultsWindow::choose(const std::optional<std::string>& market, std::optional<int> round)
{
    std::string folder;
    const std::optional<std::string> problem = Attempt([&] { folder = ChooseRecordedCommand(record_, market, round); });
    if (problem)
        return problem;
    const int index = marketIndexOf(MarketFolderOf(folder));
    if (index < 0)
        return std::nullopt;
    // Not blocked: the box's signal shows the market, as a choice by hand.
    parts_.marketBox->setCurrentIndex(index);
    if (const int row = results_ ? rowOf(results_->commandIn(folder)) : -1; row >= 0)
        parts_.commandList->setCurrentRow(row);
    return std::nullopt;
}

void ResultsWindow::showChosen(const std::optional<std::string>& market, std::optional<int> round)
{
    if (const std::optional<std::string> problem = choose(market, round))
        parts_.heading->setText(ShownText(WithFullStop(*problem)));
}

void ResultsWindow::showMarket(int index)
{
    loadMarket(index);
    // The last round is what the instructor looks at first.
    const int row = firstRow();
    {
        const QSignalBlocker quiet(parts_.commandList);
        parts_.commandList->setCurrentRow(row);
    }
    showCommand(row);
}

void ResultsWindow::loadMarket(int index)
{
    {
        // Cleared without showing "no command" on the way.
        const QSignalBlocker quiet(parts_.commandList);
        parts_.commandList->clear();
    }
    parts_.reissueButton->setEnabled(false);
    results_.reset();
    resultsProblem_.reset();
    showLineChart();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return;
    const MarketEntry& market = markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
    resultsProblem_ = Attempt([&] { results_.emplace(record_, market); });
    if (resultsProblem_) {
        parts_.heading->setText(ShownText(*resultsProblem_));
        return;
    }
    // A stick is replaced with the market's latest files, whichever command
    // is shown.
    parts_.reissueButton->setEnabled(!results_->commands().empty());
    {
        const QSignalBlocker quiet(parts_.commandList);
        for (const MarketCommand& command : results_->commands())
            parts_.commandList->addItem(FormedText(command.caption()));
    }
}

void ResultsWindow::showCommand(int row)
{
    parts_.table->clearLeague();
    showFigure();
    offerFinish(row);
    const MarketCommand* command = commandAt(row);
    if (!command)
        return;
    const CommandFigures* figures = nullptr;
    if (const std::optional<std::string> problem = Attempt([&] { figures = command->figures(); })) {
        parts_.heading->setText(ShownText(*problem));
        return;
    }
    parts_.heading->setText(ShownText(results_->heading(*command)));
    // The table's caption for a screen reader: which market and round.
    parts_.table->setAccessibleDescription(parts_.heading->text());
    if (!figures) {
        parts_.heading->setText(parts_.heading->text() + QStringLiteral(": no figures kept"));
        return;
    }
    parts_.table->showLeague(figures->table);
}

void ResultsWindow::offerFinish(int row)
{
    QPushButton* button = parts_.finishButton;
    // Off and without a tip until proved otherwise, so that a return below leaves nothing of the
    // row selected before.
    button->setEnabled(false);
    button->setToolTip(QString());
    const std::optional<MarketEntry> market = shownMarket();
    if (!market || commandAt(row) == nullptr)
        return;
    // The comparison is of addresses, not contents. results_ can be used here because
    // commandAt(row) was not null.
    if (commandAt(row) != results_->last()) {
        button->setToolTip(QStringLiteral("Only the market's last round can be finished."));
        return;
    }
    // The plan is made here only to see whether a finish is possible and what it would write;
    // finishRound() makes its own. A plan that fails leaves the button off, with the reason as its
    // tip.
    std::optional<RoundFinish> finish;
    if (const std::optional<std::string> problem = Attempt([&] { finish = PlanRoundFinish(record_, *market); })) {
        button->setToolTip(PlainToolTip(ShownText(*problem)));
        return;
    }
    button->setEnabled(true);
    if (finish->remaining.empty()) {
        button->setToolTip(QStringLiteral("Every result file of this round was written; finishing completes "
                                          "its record."));
        return;
    }
    // With firms 2 and 4 remaining, the tip names resultfile2, resultfile4.
    QStringList names;
    for (int firm : finish->remaining)
        names << QStringLiteral("resultfile%1").arg(firm);
    button->setToolTip(QStringLiteral("Writes ") + names.join(QStringLiteral(", ")) +
                       QStringLiteral(" to the firms' sticks: the bytes the whole round would have written."));
}

ChartFigure ResultsWindow::shownFigure() const
{
    // Both bounds keep the index inside ChartFigures: -1, which the box gives when nothing is
    // chosen, counts as the first figure, and a value past the end as the last.
    const int index = std::max(parts_.figureBox->currentIndex(), 0);
    return ChartFigures[std::min<std::size_t>(static_cast<std::size_t>(index), std::size(ChartFigures) - 1)];
}

void ResultsWindow::showBarChart()
{
    const MarketCommand* command = currentCommand();
    if (!command) {
        ChartData nothing = FirmBars(nullptr, shownFigure(), 0);
        nothing.title = FormedText(FigureName(shownFigure())) + QStringLiteral(" by firm");
        nothing.emptyText = QStringLiteral("Nothing to chart.");
        parts_.barChart->setData(nothing);
        return;
    }
    // Figures that cannot be read are a chart of none; the heading says why.
    const CommandFigures* figures = command->readableFigures();
    parts_.barChart->setData(FirmBars(figures ? &figures->rows : nullptr, shownFigure(), command->round()));
}

void ResultsWindow::showLineChart()
{
    // The lines stop at the round shown, as the export does: what came
    // after it is not part of what the instructor looks at.
    const MarketCommand* command = currentCommand();
    if (!command) {
        parts_.lineChart->setData(RoundLines({}, shownFigure(), std::nullopt));
        return;
    }
    parts_.lineChart->setData(RoundLines(results_->roundsThrough(command->round()), shownFigure(), command->round()));
}

void ResultsWindow::showFigure()
{
    showBarChart();
    showLineChart();
}

int ResultsWindow::shownRound() const
{
    const MarketCommand* command = currentCommand();
    // 0 means no command as well as a command from before round 1; a caller that must tell them
    // apart asks currentCommand().
    return command ? command->round() : 0;
}

std::optional<std::string> ResultsWindow::exportCsv(const QString& path) const
{
    const std::string file = PathBytes(path);
    if (!shownMarket())
        return NotSavedLine(file, "no market is chosen");
    std::string csv;
    std::optional<std::string> problem = resultsProblem_;
    if (!problem)
        problem = Attempt([&] { csv = MarketCsv(*results_, shownRound()); });
    if (problem) {
        // The line ends the sentence itself.
        if (problem->ends_with('.'))
            problem->pop_back();
        return NotSavedLine(file, *problem);
    }
    if (const std::optional<std::string> why = WriteExportFile(record_.store().system(), file, csv, record_.root()))
        return NotSavedLine(file, *why);
    return std::nullopt;
}

std::optional<std::string> ResultsWindow::askSavePath(const QString& title, const QString& filter,
                                                      const std::string& extension)
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return std::nullopt;
    const QString suggested =
        QDir(exportFolder()).filePath(PathText(ExportFileName(market->name, shownRound(), extension)));
    QFileDialog dialog(this, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension itself before it asks about replacing a
    // file, so that it asks about the file that is written.
    dialog.setDefaultSuffix(PathText(extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const std::string typed = PathBytes(dialog.selectedFiles().constFirst());
    // A dialog of the desktop may leave the extension off; the name it asked
    // about is then not the one written, so the question comes here.
    const std::string path = WithExtension(typed, extension);
    if (path != typed && record_.store().system().stat(path).ok() &&
        !operator_.Confirm(Isolated(path) + " already exists. Replace it?", "Replace", "Cancel"))
        return std::nullopt;
    return path;
}

QString ResultsWindow::exportFolder() const
{
    const QSettings settings(SettingsOrganization, SettingsApplication);
    const QString folder = settings.value(ExportFolderKey).toString();
    // A folder that has gone since (a stick pulled) is no place to start.
    const SysResult looked = record_.store().system().stat(PathBytes(folder));
    if (folder.isEmpty() || !looked.ok() || !S_ISDIR(static_cast<mode_t>(looked.value)))
        return QDir::homePath();
    return folder;
}

void ResultsWindow::keepExportFolder(const std::string& path)
{
    // The next file starts where this one went, not where one failed.
    QSettings settings(SettingsOrganization, SettingsApplication);
    settings.setValue(ExportFolderKey, QFileInfo(PathText(path)).absolutePath());
}

void ResultsWindow::saved(const std::string& path)
{
    parts_.statusLine->setText(ShownText(SavedLine(path)));
    // The line is cut at the window's edge, so the tip gives the whole path.
    parts_.statusLine->setToolTip(PlainToolTip(parts_.statusLine->text()));
    keepExportFolder(path);
}

void ResultsWindow::saveAsked(const QString& title, const QString& filter, const std::string& extension,
                              const std::function<std::optional<std::string>(const QString&)>& write)
{
    const std::optional<std::string> path = askSavePath(title, filter, extension);
    if (!path)
        return;
    parts_.statusLine->clear();
    if (const std::optional<std::string> problem = write(PathText(*path))) {
        operator_.showError(*problem);
        return;
    }
    saved(*path);
}

void ResultsWindow::exportCsvAsked()
{
    saveAsked(QStringLiteral("Export CSV"), QStringLiteral("CSV files (*.csv)"), "csv",
              [this](const QString& path) { return exportCsv(path); });
}

std::optional<std::string> ResultsWindow::savePdf(const QString& path)
{
    const MarketCommand* command = currentCommand();
    if (!command)
        return std::string("No round is chosen");
    const std::string file = PathBytes(path);
    std::optional<std::string> why;
    if (const std::optional<std::string> problem = Attempt([&] {
            why = WriteResultsPdf(record_.store().system(), record_, *results_, *command, shownFigure(), file);
        }))
        return problem;
    if (why)
        return NotSavedLine(file, *why);
    return std::nullopt;
}

void ResultsWindow::savePdfAsked()
{
    saveAsked(QStringLiteral("Save as PDF"), QStringLiteral("PDF files (*.pdf)"), "pdf",
              [this](const QString& path) { return savePdf(path); });
}

std::optional<std::string> ResultsWindow::readDocument(ResultsDocument& document) const
{
    const MarketCommand* command = currentCommand();
    if (!command)
        return std::string("No round is chosen.");
    return Attempt([&] { document = ReadResultsDocument(record_, *results_, *command, shownFigure()); });
}

std::optional<std::string> ResultsWindow::printTo(QPrinter& printer)
{
    ResultsDocument document;
    if (const std::optional<std::string> problem = readDocument(document))
        return problem;
    return PrintDocument(printer, document);
}

void ResultsWindow::printAsked()
{
    if (!currentCommand())
        return;
    // What cannot be printed is said before the printer is asked for.
    ResultsDocument document;
    if (const std::optional<std::string> problem = readDocument(document)) {
        operator_.showError(*problem);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ResultsPageLayout());
    // The name a print to a file offers, as the PDF's own.
    printer.setDocName(PathText(ExportFileName(results_->market().name, shownRound(), "pdf")));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print the results"));
    // Pages are offered as their footers number them.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, ResultsPageCount(document));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (const std::optional<std::string> problem = PrintDocument(printer, document))
        operator_.showError(*problem);
}

std::optional<std::string> ResultsWindow::saveChart(const QString& path)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return std::string("Choose a file name that ends in .png or .svg");
    const MarketCommand* command = currentCommand();
    const QString title = command ? FormedText(results_->title(*command, WindowText)) : QString();
    const QByteArray bytes = ChartPicture({parts_.barChart->data(), parts_.lineChart->data()}, *format, font(), title);
    if (bytes.isEmpty())
        return std::string("The picture of the charts could not be made");
    const std::string file = PathBytes(path);
    if (const std::optional<std::string> problem =
            WriteExportFile(state_.files.system(), file, bytes.toStdString(), record_.root()))
        return NotSavedLine(file, *problem);
    parts_.statusLine->setText(ShownText(SavedLine(file)));
    parts_.statusLine->setToolTip(PlainToolTip(parts_.statusLine->text()));
    return std::nullopt;
}

void ResultsWindow::saveChartAsked()
{
    QFileDialog box(this, QStringLiteral("Save chart"), exportFolder());
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setNameFilters({QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")});
    // A name typed without an ending gets the chosen kind's.
    box.setDefaultSuffix(QStringLiteral("png"));
    connect(&box, &QFileDialog::filterSelected, &box, [&box](const QString& filter) {
        box.setDefaultSuffix(filter.contains(QStringLiteral("svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    const std::optional<MarketEntry> market = shownMarket();
    box.selectFile(SuggestedPictureName(market ? market->name : std::string(), shownRound(), shownFigure()));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return;
    const QString path = box.selectedFiles().front();
    if (const std::optional<std::string> problem = saveChart(path)) {
        operator_.showError(WithFullStop(*problem));
        return;
    }
    keepExportFolder(PathBytes(path));
}

void ResultsWindow::showToClass()
{
    if (!results_ || results_->commands().empty())
        return;
    const QString figure = FormedText(FigureName(shownFigure()));
    QVector<ProjectorPage> pages;
    for (const MarketCommand& command : results_->commands()) {
        ProjectorPage page;
        page.title = FormedText(results_->title(command, WindowText));
        // A command whose figures cannot be read shows as one that kept
        // none; the window's heading says why when it is chosen.
        const CommandFigures* figures = command.readableFigures();
        if (figures)
            page.rows = figures->rows;
        // Said to a class, which chooses no round.
        page.chart = FirmBarsToPresent(figures ? &figures->rows : nullptr, shownFigure(), command.round());
        // The view's own title names the market and the round.
        page.chart.title = figure;
        pages << page;
    }
    if (projector_)
        projector_->close();
    projector_ = ProjectorView::showFullScreenOn(pages, std::max(parts_.commandList->currentRow(), 0), this);
}

void ResultsWindow::finishRound()
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return;
    RoundFinishOutcome outcome;
    std::optional<int> round;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        const RoundFinish finish = PlanRoundFinish(record_, *market);
        round = finish.round;
        outcome = FinishRound(state_, operator_, record_, finish);
    });
    // The record has changed even where the finish failed on a disk: the
    // copies kept so far, and the button's offer.
    refresh();
    // "Stop" is no error: what stays is told.
    if (failure && failure->stopped()) {
        operator_.ShowNotice(StoppedText(failure->stop, round));
        return;
    }
    if (failure) {
        operator_.showError(*failure);
        return;
    }
    operator_.ShowNotice(outcome.summary);
    if (outcome.recordProblem)
        operator_.ShowNotice(*outcome.recordProblem);
}

std::optional<int> ResultsWindow::chooseFirm()
{
    // The selected row's firm is offered first, never taken without asking:
    // a row is selected by a click or by Tab alone.
    const int offered = parts_.table->selectedFirm().value_or(1);
    // 0 means the number is not known, and the box then allows firms up to MaxFirms.
    const int firms = results_ ? MarketFirmCount(*results_) : 0;
    QInputDialog box;
    box.setWindowTitle(operator_.applicationTitle());
    box.setLabelText(QStringLiteral("Which firm's stick is lost?"));
    // The dialog makes its label when the text is set, so the search must come after that.
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setInputMode(QInputDialog::IntInput);
    box.setIntRange(1, firms > 0 ? firms : MaxFirms);
    // Keeps the offer inside the range: if firm 9 were selected where 6 are allowed, the box would
    // start at 6.
    box.setIntValue(std::clamp(offered, 1, firms > 0 ? firms : MaxFirms));
    UseDialogFrame(box);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.intValue();
}

void ResultsWindow::replaceLostStick()
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return;
    const std::optional<int> firm = chooseFirm();
    if (!firm)
        return;
    // Filled only when the command runs to its end, so the failure is looked at first and the
    // outcome is used after that.
    ReissueOutcome outcome;
    const std::optional<CommandError> failure =
        RunCommandReporting(state_, [&] { outcome = ReplaceLostStick(state_, operator_, record_, *market, *firm); });
    if (failure) {
        operator_.showError(*failure);
        return;
    }
    // Cancelled at the notice: nothing was written, and nothing needs saying.
    if (outcome.cancelled)
        return;
    operator_.ShowNotice(ReissueLine(outcome));
}

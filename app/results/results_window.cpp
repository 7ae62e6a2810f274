#include "app/results/results_window.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/charts/chart_picture.h"
#include "app/charts/figure_chart.h"
#include "app/command_runner.h"
#include "app/results/league_header.h"
#include "app/results/results_document.h"
#include "app/results/results_pdf.h"
#include "app/window/box_frame.h"
#include "app/window/qt_operator.h"
#include "app/window/shown_text.h"
#include "game/files/file_system.h"
#include "game/state.h"
#include "record/command_choice.h"
#include "record/export_file.h"
#include "record/export_name.h"
#include "record/league_table.h"
#include "record/local_time.h"
#include "record/market_export.h"
#include "record/record_failure.h"
#include "record/reissue.h"
#include "record/round_finish.h"
#include "record/stick_files.h"

namespace {

// The width of the market box, in characters: a name and its time.
constexpr int MarketBoxCharacters = 32;

// A file's name as the file dialogs take it, from the system's bytes.
QString FromLocal(const std::string& text)
{
    return QString::fromLocal8Bit(text.c_str());
}

std::string ToLocal(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

// A cell of the league table: its text as shown ("-1,234"), sorted by its
// number; an empty cell sorts below every number.
class LeagueItem : public QTableWidgetItem {
public:
    LeagueItem(const std::string& text, std::optional<long double> number)
        : QTableWidgetItem(ShownText(text)), number_(number)
    {
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }

    bool operator<(const QTableWidgetItem& other) const override
    {
        const auto* cell = dynamic_cast<const LeagueItem*>(&other);
        if (cell == nullptr)
            return QTableWidgetItem::operator<(other);
        if (!cell->number_)
            return false;
        return !number_ || *number_ < *cell->number_;
    }

private:
    std::optional<long double> number_;
};

// The instructor's settings of the program, in ~/.config/hotelsim/hotelsim.conf,
// named here as the program names no application to Qt.
const QString SettingsOrganization = QStringLiteral("hotelsim");
const QString SettingsApplication = QStringLiteral("hotelsim");
const QString ShownColumnsKey = QStringLiteral("results/shownColumns");
const QString HiddenColumnsKey = QStringLiteral("results/hiddenColumns");
const QString ExportFolderKey = QStringLiteral("results/exportFolder");

std::set<std::string> KeySet(const QStringList& keys)
{
    std::set<std::string> set;
    for (const QString& key : keys)
        set.insert(key.toStdString());
    return set;
}

QStringList KeyList(const std::set<std::string>& keys)
{
    QStringList list;
    for (const std::string& key : keys)
        list << QString::fromStdString(key);
    return list;
}

QString CommandCaption(const CommandEntry& command, int round)
{
    QString caption = command.kind == "round" ? QStringLiteral("Round %1").arg(round) : QStringLiteral("Initialize");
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
        return WithFullStop(failure.withPath());
    } catch (const std::exception& failure) {
        return WithFullStop(failure.what());
    }
}

} // namespace

ResultsWindow::ResultsWindow(const MarketRecord& record, GameState& state, QtOperator& op, QWidget* parent)
    : QWidget(parent), record_(record), state_(state), operator_(op)
{
    setObjectName(QStringLiteral("ResultsWindow"));
    setWindowTitle(QStringLiteral("Results"));

    marketBox = new QComboBox(this);
    // Sized for a name of some length, not by measuring every market of a
    // long record before the window can show.
    marketBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    marketBox->setMinimumContentsLength(MarketBoxCharacters);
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
    exportButton = new QPushButton(QStringLiteral("Export CSV..."), this);
    pdfButton = new QPushButton(QStringLiteral("Save as PDF..."), this);
    pdfButton->setToolTip(QStringLiteral("The league table and both charts on one page, then a page per firm with "
                                         "its result file and its line over the rounds, to hand out."));
    printButton = new QPushButton(QStringLiteral("Print..."), this);
    printButton->setToolTip(pdfButton->toolTip());
    finishButton = new QPushButton(QStringLiteral("Finish round"), this);
    reissueButton = new QPushButton(QStringLiteral("Replace a lost stick"), this);
    reissueButton->setToolTip(QStringLiteral("Asks which firm's stick is lost (the selected row's first), then "
                                             "writes everything that stick should hold now: its firmfile, its "
                                             "latest result file and, for firm 1, the parameters."));
    statusLine = new QLabel(this);
    // The line names a folder the instructor chose, which may look like markup.
    statusLine->setTextFormat(Qt::PlainText);
    statusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path is cut at the window's edge rather than widening it.
    statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A line high when empty too, so that the table and the charts keep
    // their size when it tells where a file went.
    statusLine->setMinimumHeight(statusLine->fontMetrics().height());

    table->setHorizontalHeader(new LeagueHeader(table));
    table->verticalHeader()->setVisible(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Shown from the start, so that each column is made wide enough for the
    // arrow beside its title as well.
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &ResultsWindow::showColumnMenu);
    // The order the instructor chose is kept from one command to the next;
    // the arrow moves to another column, which makes room for it.
    connect(table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) {
                table->resizeColumnsToContents();
                if (section < 0 || section >= static_cast<int>(columns_.size()))
                    return;
                sortKey_ = columns_[static_cast<std::size_t>(section)].key;
                sortOrder_ = order;
            });
    {
        const QSettings settings(SettingsOrganization, SettingsApplication);
        columnChoice_.shown = KeySet(settings.value(ShownColumnsKey).toStringList());
        columnChoice_.hidden = KeySet(settings.value(HiddenColumnsKey).toStringList());
    }

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Market"), this));
    side->addWidget(marketBox);
    side->addWidget(commandList, 1);
    side->addWidget(exportButton);
    side->addWidget(pdfButton);
    side->addWidget(printButton);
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
    auto* all = new QHBoxLayout;
    all->addLayout(side);
    all->addLayout(main, 1);
    auto* window = new QVBoxLayout(this);
    window->addLayout(all, 1);
    window->addWidget(statusLine);
    resize(980, 640);

    connect(marketBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showMarket);
    connect(commandList, &QListWidget::currentRowChanged, this, &ResultsWindow::showCommand);
    connect(exportButton, &QPushButton::clicked, this, &ResultsWindow::exportCsvAsked);
    connect(pdfButton, &QPushButton::clicked, this, &ResultsWindow::savePdfAsked);
    connect(printButton, &QPushButton::clicked, this, &ResultsWindow::printAsked);
    connect(finishButton, &QPushButton::clicked, this, &ResultsWindow::finishRound);
    connect(reissueButton, &QPushButton::clicked, this, &ResultsWindow::replaceLostStick);
    connect(figureBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showFigure);
    connect(saveChartButton, &QPushButton::clicked, this, &ResultsWindow::saveChartAsked);
    connect(projectorButton, &QPushButton::clicked, this, &ResultsWindow::showToClass);
    showFigure();

    // A record that cannot be read is said in the heading; the window stays.
    if (const std::optional<std::string> problem = Attempt([&] { markets_ = record_.markets(); })) {
        heading->setText(ShownText(*problem));
        exportButton->setEnabled(false);
        pdfButton->setEnabled(false);
        printButton->setEnabled(false);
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
        const QSignalBlocker quiet(marketBox);
        for (auto it = markets_.rbegin(); it != markets_.rend(); ++it) {
            const std::string name = it->name.empty() ? std::string("(no name)") : it->name;
            if (preferred < 0 && !it->name.empty())
                preferred = marketBox->count();
            // When it was made, in the instructor's own time, as the heading says it.
            marketBox->addItem(ShownText(name) + QStringLiteral("  (") +
                               ShownText(LocalRecordTime(it->initialized).value_or(it->initialized)) +
                               QLatin1Char(')'));
        }
    }
    if (markets_.empty())
        heading->setText(QStringLiteral("The record holds no market yet."));
    exportButton->setEnabled(!markets_.empty());
    pdfButton->setEnabled(!markets_.empty());
    printButton->setEnabled(!markets_.empty());
    finishButton->setEnabled(false);
    reissueButton->setEnabled(false);
    saveChartButton->setEnabled(!markets_.empty());
    projectorButton->setEnabled(!markets_.empty());
    if (markets_.empty())
        return;
    preferred = std::max(preferred, 0);
    marketBox->setCurrentIndex(preferred);
    showMarket(preferred);
}

std::string ResultsWindow::shownCommand() const
{
    const int row = commandList->currentRow();
    if (row < 0 || row >= static_cast<int>(commands_.size()))
        return std::string();
    return commands_[static_cast<std::size_t>(row)].folder;
}

std::optional<MarketEntry> ResultsWindow::shownMarket() const
{
    const int index = marketBox->currentIndex();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return std::nullopt;
    return markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
}

std::optional<std::string> ResultsWindow::choose(const std::optional<std::string>& market, std::optional<int> round)
{
    std::string folder;
    const std::optional<std::string> problem = Attempt([&] { folder = ChooseRecordedCommand(record_, market, round); });
    if (problem)
        return problem;
    const std::string marketFolder = MarketFolderOf(folder);
    for (std::size_t i = 0; i < markets_.size(); ++i) {
        if (markets_[i].folder != marketFolder)
            continue;
        marketBox->setCurrentIndex(static_cast<int>(markets_.size() - 1 - i));
        for (std::size_t row = 0; row < commands_.size(); ++row) {
            if (commands_[row].folder == folder)
                commandList->setCurrentRow(static_cast<int>(row));
        }
    }
    return std::nullopt;
}

void ResultsWindow::showMarket(int index)
{
    commands_.clear();
    commandList->clear();
    reissueButton->setEnabled(false);
    rounds_.clear();
    showLineChart();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return;
    const MarketEntry& market = markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
    if (const std::optional<std::string> problem = Attempt([&] { commands_ = record_.commands(market.folder); })) {
        heading->setText(ShownText(*problem));
        return;
    }
    // A stick is replaced with the market's latest files, whichever command
    // is shown.
    reissueButton->setEnabled(!commands_.empty());
    int round = 0;
    int lastRound = -1;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].kind == "round") {
            ++round;
            lastRound = static_cast<int>(i);
        }
        commandList->addItem(CommandCaption(commands_[i], round));
    }
    readRounds();
    showLineChart();
    // The last round is what the instructor looks at first.
    commandList->setCurrentRow(lastRound >= 0 ? lastRound : static_cast<int>(commands_.size()) - 1);
}

void ResultsWindow::showCommand(int row)
{
    table->setSortingEnabled(false);
    table->setRowCount(0);
    shownRows_.reset();
    showBarChart();
    offerFinish(row);
    if (row < 0 || row >= static_cast<int>(commands_.size()))
        return;
    const std::string& folder = commands_[static_cast<std::size_t>(row)].folder;
    std::string title;
    std::optional<std::vector<LeagueRow>> rows;
    std::optional<LeagueTable> league;
    if (const std::optional<std::string> problem = Attempt([&] {
            title = ResultsHeading(record_, folder);
            rows = ReadLeagueTable(record_, folder);
            league = ReadRankedTable(record_, folder);
        })) {
        heading->setText(ShownText(*problem));
        return;
    }
    heading->setText(ShownText(title));
    if (!rows || !league) {
        heading->setText(heading->text() + QStringLiteral(": no figures kept"));
        return;
    }
    showTable(*league);
    shownRows_ = rows;
    showBarChart();
}

void ResultsWindow::showTable(const LeagueTable& league)
{
    table->setSortingEnabled(false);
    table->clear();
    columns_ = league.columns;
    table->setColumnCount(static_cast<int>(columns_.size()));
    table->setRowCount(static_cast<int>(league.rows.size()));
    int sortSection = -1;
    int rankSection = -1;
    int firmSection = -1;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const LeagueColumn& column = columns_[c];
        auto* title = new QTableWidgetItem(LeagueHeader::titleText(column.title));
        const bool place = column.key == RankKey || column.key == FirmKey;
        title->setToolTip(column.key == RankKey ? QStringLiteral("The place by profit/loss; equal profits share one.")
                                                : ShownText(column.key));
        // A figure's first click shows the highest first, as a league does.
        title->setData(Qt::InitialSortOrderRole, place ? Qt::AscendingOrder : Qt::DescendingOrder);
        table->setHorizontalHeaderItem(static_cast<int>(c), title);
        if (column.key == sortKey_)
            sortSection = static_cast<int>(c);
        if (column.key == RankKey)
            rankSection = static_cast<int>(c);
        if (column.key == FirmKey)
            firmSection = static_cast<int>(c);
        for (std::size_t r = 0; r < league.rows.size(); ++r) {
            const LeagueRow& row = league.rows[r];
            table->setItem(static_cast<int>(r), static_cast<int>(c),
                           new LeagueItem(LeagueCell(row, column.key, true), LeagueCellNumber(row, column.key)));
        }
    }
    // A table without the column the instructor sorted by is ranked; one
    // without a rank (an initialization) is in firm order.
    Qt::SortOrder order = sortOrder_;
    if (sortSection < 0) {
        sortSection = rankSection >= 0 ? rankSection : firmSection;
        order = Qt::AscendingOrder;
    }
    {
        const QSignalBlocker quiet(table->horizontalHeader());
        table->horizontalHeader()->setSortIndicator(sortSection, order);
    }
    table->setSortingEnabled(true);
    applyColumnChoice();
    table->resizeColumnsToContents();
}

void ResultsWindow::applyColumnChoice()
{
    const std::vector<bool> shown = ShownColumns(columns_, columnChoice_);
    for (std::size_t c = 0; c < shown.size(); ++c)
        table->setColumnHidden(static_cast<int>(c), !shown[c]);
}

void ResultsWindow::setColumnShown(const std::string& key, bool shown)
{
    columnChoice_.choose(key, shown);
    keepColumnChoice();
}

void ResultsWindow::keepColumnChoice()
{
    QSettings settings(SettingsOrganization, SettingsApplication);
    for (const auto& [name, keys] :
         {std::pair{ShownColumnsKey, &columnChoice_.shown}, std::pair{HiddenColumnsKey, &columnChoice_.hidden}}) {
        if (keys->empty())
            settings.remove(name);
        else
            settings.setValue(name, KeyList(*keys));
    }
    applyColumnChoice();
    table->resizeColumnsToContents();
}

QMenu* ResultsWindow::columnMenu()
{
    auto* menu = new QMenu(this);
    const std::vector<bool> shown = ShownColumns(columns_, columnChoice_);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const std::string key = columns_[c].key;
        QAction* action = menu->addAction(ShownText(columns_[c].title));
        action->setCheckable(true);
        action->setChecked(shown[c]);
        // Without the firm a row says nothing.
        action->setEnabled(key != FirmKey);
        connect(action, &QAction::toggled, this, [this, key](bool checked) { setColumnShown(key, checked); });
    }
    menu->addSeparator();
    QAction* defaults = menu->addAction(QStringLiteral("Show the default columns"));
    connect(defaults, &QAction::triggered, this, [this] {
        columnChoice_ = ColumnChoice{};
        keepColumnChoice();
    });
    return menu;
}

void ResultsWindow::showColumnMenu(const QPoint& position)
{
    if (columns_.empty())
        return;
    QMenu* menu = columnMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(table->horizontalHeader()->viewport()->mapToGlobal(position));
}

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
    if (const std::optional<std::string> problem = Attempt([&] { finish = PlanRoundFinish(record_, *market); })) {
        finishButton->setToolTip(PlainToolTip(ShownText(*problem)));
        return;
    }
    finishButton->setEnabled(true);
    if (finish->remaining.empty()) {
        finishButton->setToolTip(QStringLiteral("Every result file of this round was written; finishing completes "
                                                "its record."));
        return;
    }
    QStringList names;
    for (int firm : finish->remaining)
        names << QStringLiteral("resultfile%1").arg(firm);
    finishButton->setToolTip(QStringLiteral("Writes ") + names.join(QStringLiteral(", ")) +
                             QStringLiteral(" to the firms' sticks: the bytes the whole round would have written."));
}

ChartFigure ResultsWindow::shownFigure() const
{
    const int index = std::max(figureBox->currentIndex(), 0);
    return ChartFigures[std::min<std::size_t>(static_cast<std::size_t>(index), std::size(ChartFigures) - 1)];
}

int ResultsWindow::roundOf(int row) const
{
    int round = 0;
    for (int i = 0; i <= row && i < static_cast<int>(commands_.size()); ++i) {
        if (commands_[static_cast<std::size_t>(i)].kind == "round")
            ++round;
    }
    return round;
}

QString ResultsWindow::commandTitle(int row) const
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market || row < 0 || row >= static_cast<int>(commands_.size()))
        return QString();
    const CommandEntry& command = commands_[static_cast<std::size_t>(row)];
    QString title = QStringLiteral("Market ") + ShownText(market->name.empty() ? "(no name)" : market->name);
    const int round = roundOf(row);
    title += command.kind == "round" ? QStringLiteral(", round %1").arg(round) : QStringLiteral(", initialization");
    if (command.interrupted)
        return title + QStringLiteral(" (interrupted)");
    if (!command.complete)
        title += QStringLiteral(" (not complete)");
    return title;
}

void ResultsWindow::readRounds()
{
    rounds_.clear();
    int round = 0;
    for (const CommandEntry& command : commands_) {
        if (command.kind != "round")
            continue;
        RoundRows one{++round, std::nullopt};
        // A round whose figures cannot be read is a gap in the lines; the
        // table of that round says why when it is chosen.
        Attempt([&] { one.rows = ReadLeagueTable(record_, command.folder); });
        rounds_.push_back(std::move(one));
    }
}

void ResultsWindow::showBarChart()
{
    const int row = commandList->currentRow();
    if (row < 0 || row >= static_cast<int>(commands_.size())) {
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

void ResultsWindow::showFigure()
{
    showBarChart();
    showLineChart();
}

int ResultsWindow::shownRound() const
{
    const std::optional<MarketEntry> market = shownMarket();
    const std::string command = shownCommand();
    if (!market || command.empty())
        return 0;
    int round = 0;
    Attempt([&] { round = RoundNumber(record_, market->folder, command); });
    return round;
}

std::optional<std::string> ResultsWindow::exportCsv(const QString& path) const
{
    const std::string file = ToLocal(path);
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return NotSavedLine(file, "no market is chosen");
    std::string csv;
    if (std::optional<std::string> problem = Attempt([&] { csv = MarketCsv(record_, market->folder, shownRound()); })) {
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
        QDir(exportFolder()).filePath(FromLocal(ExportFileName(market->name, shownRound(), extension)));
    QFileDialog dialog(this, title, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension itself before it asks about replacing a
    // file, so that it asks about the file that is written.
    dialog.setDefaultSuffix(FromLocal(extension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const std::string typed = ToLocal(dialog.selectedFiles().constFirst());
    // A dialog of the desktop may leave the extension off; the name it asked
    // about is then not the one written, so the question comes here.
    const std::string path = WithExtension(typed, extension);
    if (path != typed && record_.store().system().stat(path).ok() &&
        !operator_.Confirm(path + " already exists. Replace it?", "Replace", "Cancel"))
        return std::nullopt;
    return path;
}

QString ResultsWindow::exportFolder() const
{
    const QSettings settings(SettingsOrganization, SettingsApplication);
    const QString folder = settings.value(ExportFolderKey).toString();
    // A folder that has gone since (a stick pulled) is no place to start.
    const SysResult looked = record_.store().system().stat(ToLocal(folder));
    if (folder.isEmpty() || !looked.ok() || !S_ISDIR(static_cast<mode_t>(looked.value)))
        return QDir::homePath();
    return folder;
}

void ResultsWindow::keepExportFolder(const std::string& path)
{
    // The next file starts where this one went, not where one failed.
    QSettings settings(SettingsOrganization, SettingsApplication);
    settings.setValue(ExportFolderKey, QFileInfo(QFile::decodeName(path.c_str())).absolutePath());
}

void ResultsWindow::saved(const std::string& path)
{
    statusLine->setText(ShownText(SavedLine(path)));
    statusLine->setToolTip(PlainToolTip(statusLine->text()));
    keepExportFolder(path);
}

void ResultsWindow::saveAsked(const QString& title, const QString& filter, const std::string& extension,
                              const std::function<std::optional<std::string>(const QString&)>& write)
{
    const std::optional<std::string> path = askSavePath(title, filter, extension);
    if (!path)
        return;
    statusLine->clear();
    if (const std::optional<std::string> problem = write(QFile::decodeName(path->c_str()))) {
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
    const std::string folder = shownCommand();
    if (folder.empty())
        return std::string("No round is chosen");
    const std::string file = QFile::encodeName(path).toStdString();
    std::optional<std::string> why;
    if (const std::optional<std::string> problem =
            Attempt([&] { why = WriteResultsPdf(record_.store().system(), record_, folder, file); }))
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

void ResultsWindow::printAsked()
{
    const std::string folder = shownCommand();
    if (folder.empty())
        return;
    ResultsDocument document;
    if (const std::optional<std::string> problem =
            Attempt([&] { document = ReadResultsDocument(record_, folder, shownFigure()); })) {
        operator_.showError(*problem);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
    // The name a print to a file offers, as the PDF's own.
    const std::optional<MarketEntry> market = shownMarket();
    printer.setDocName(FromLocal(ExportFileName(market ? market->name : std::string(), shownRound(), "pdf")));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Print the results"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    PaintResultsDocument(printer, document);
}

std::optional<std::string> ResultsWindow::saveChart(const QString& path)
{
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format)
        return std::string("Choose a file name that ends in .png or .svg");
    const QByteArray bytes =
        ChartPicture({barChart->data(), lineChart->data()}, *format, font(), commandTitle(commandList->currentRow()));
    if (bytes.isEmpty())
        return std::string("The picture of the charts could not be made");
    const std::string file = QFile::encodeName(path).toStdString();
    if (const std::optional<std::string> problem =
            WriteExportFile(state_.files.system(), file, bytes.toStdString(), record_.root()))
        return NotSavedLine(file, *problem);
    statusLine->setText(ShownText(SavedLine(file)));
    statusLine->setToolTip(PlainToolTip(statusLine->text()));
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
    box.selectFile(SuggestedPictureName(market ? FromLocal(market->name) : QString(),
                                        roundOf(commandList->currentRow()), shownFigure()));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return;
    const QString path = box.selectedFiles().front();
    if (const std::optional<std::string> problem = saveChart(path)) {
        operator_.showError(WithFullStop(*problem));
        return;
    }
    keepExportFolder(QFile::encodeName(path).toStdString());
}

void ResultsWindow::showToClass()
{
    if (commands_.empty())
        return;
    const QString figure = QString::fromStdString(FigureName(shownFigure()));
    QVector<ProjectorPage> pages;
    for (int row = 0; row < static_cast<int>(commands_.size()); ++row) {
        ProjectorPage page;
        page.title = commandTitle(row);
        // A command whose figures cannot be read shows as one that kept
        // none; the window's heading says why when it is chosen.
        Attempt([&] { page.rows = ReadLeagueTable(record_, commands_[static_cast<std::size_t>(row)].folder); });
        page.chart = FirmBars(page.rows, shownFigure(), roundOf(row));
        // The view's own title names the market and the round.
        page.chart.title = figure;
        // Said to a class, which chooses no round: the opening balance
        // stands in the table, and the figure begins with round 1.
        if (roundOf(row) == 0 && page.rows)
            page.chart.emptyText = QStringLiteral("No ") + figure.toLower() + QStringLiteral(" before round 1.");
        pages << page;
    }
    if (projector_)
        projector_->close();
    projector_ = ProjectorView::showFullScreenOn(pages, std::max(commandList->currentRow(), 0), this);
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
    showMarket(marketBox->currentIndex());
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

std::optional<int> ResultsWindow::chooseFirm(const MarketEntry& market)
{
    // The selected row's firm is offered first, never taken without asking:
    // a row is selected by a click or by Tab alone.
    int offered = 1;
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    const auto firmColumn = std::find_if(columns_.begin(), columns_.end(),
                                         [](const LeagueColumn& column) { return column.key == FirmKey; });
    const int firmSection = static_cast<int>(firmColumn - columns_.begin());
    if (selected.size() == 1 && firmColumn != columns_.end() &&
        table->item(selected.front().row(), firmSection) != nullptr)
        offered = table->item(selected.front().row(), firmSection)->text().toInt();
    int firms = 0;
    Attempt([&] { firms = MarketFirmCount(record_, market.folder); });
    QInputDialog box;
    box.setWindowTitle(operator_.applicationTitle());
    box.setLabelText(QStringLiteral("Which firm's stick is lost?"));
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.setInputMode(QInputDialog::IntInput);
    box.setIntRange(1, firms > 0 ? firms : MaxFirms);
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
    const std::optional<int> firm = chooseFirm(*market);
    if (!firm)
        return;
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

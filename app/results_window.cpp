#include "app/results_window.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>

#include <QComboBox>
#include <QSignalBlocker>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/box_frame.h"
#include "app/command_runner.h"
#include "app/profit_chart.h"
#include "app/qt_operator.h"
#include "game/state.h"
#include "record/league_table.h"
#include "record/market_export.h"
#include "record/record_failure.h"
#include "record/reissue.h"
#include "record/round_finish.h"
#include "record/stick_files.h"

namespace {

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
    commandList = new QListWidget(this);
    heading = new QLabel(this);
    // The heading names the market and quotes an error text, both from the
    // record's files; a name such as "<h1>bay</h1>" must show as typed.
    heading->setTextFormat(Qt::PlainText);
    table = new QTableWidget(this);
    barChart = new ProfitChart(ProfitChart::Kind::Bars, QStringLiteral("Profit/loss by firm"), this);
    lineChart = new ProfitChart(ProfitChart::Kind::Lines, QStringLiteral("Profit/loss over the rounds"), this);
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
    auto* charts = new QHBoxLayout;
    charts->addWidget(barChart);
    charts->addWidget(lineChart);
    auto* main = new QVBoxLayout;
    main->addWidget(heading);
    main->addWidget(table, 1);
    main->addLayout(charts, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(side);
    all->addLayout(main, 1);
    resize(980, 640);

    connect(marketBox, &QComboBox::currentIndexChanged, this, &ResultsWindow::showMarket);
    connect(commandList, &QListWidget::currentRowChanged, this, &ResultsWindow::showCommand);
    connect(exportButton, &QPushButton::clicked, this, &ResultsWindow::exportCsvAsked);
    connect(finishButton, &QPushButton::clicked, this, &ResultsWindow::finishRound);
    connect(reissueButton, &QPushButton::clicked, this, &ResultsWindow::replaceLostStick);

    // A record that cannot be read is said in the heading; the window stays.
    if (const std::optional<std::string> problem = Attempt([&] { markets_ = record_.markets(); })) {
        heading->setText(FromLocal(*problem));
        exportButton->setEnabled(false);
        finishButton->setEnabled(false);
        reissueButton->setEnabled(false);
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
            marketBox->addItem(FromLocal(name + "  (" + it->initialized + ")"));
        }
    }
    if (markets_.empty())
        heading->setText(QStringLiteral("The record holds no market yet."));
    exportButton->setEnabled(!markets_.empty());
    finishButton->setEnabled(false);
    reissueButton->setEnabled(false);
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

void ResultsWindow::showMarket(int index)
{
    commands_.clear();
    commandList->clear();
    reissueButton->setEnabled(false);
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
    int round = 0;
    int lastRound = -1;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        if (commands_[i].kind == "round") {
            ++round;
            lastRound = static_cast<int>(i);
        }
        commandList->addItem(CommandCaption(commands_[i], round));
    }
    showLineChart();
    // The last round is what the instructor looks at first.
    commandList->setCurrentRow(lastRound >= 0 ? lastRound : static_cast<int>(commands_.size()) - 1);
}

void ResultsWindow::showCommand(int row)
{
    table->setSortingEnabled(false);
    table->setRowCount(0);
    barChart->setData({}, {});
    offerFinish(row);
    if (row < 0 || row >= static_cast<int>(commands_.size()))
        return;
    const std::string& folder = commands_[static_cast<std::size_t>(row)].folder;
    std::string title;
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
    table->setRowCount(static_cast<int>(rows->size()));
    QStringList labels;
    ProfitChart::Series profit;
    profit.name = QStringLiteral("profit/loss");
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const std::vector<std::string> cells = LeagueCells((*rows)[r]);
        for (std::size_t c = 0; c < cells.size(); ++c)
            table->setItem(static_cast<int>(r), static_cast<int>(c), Cell(cells[c]));
        labels << QString::number((*rows)[r].firm);
        profit.values << static_cast<double>((*rows)[r].profitLoss.value_or(0));
        profit.present << (*rows)[r].profitLoss.has_value();
    }
    table->setSortingEnabled(true);
    table->resizeColumnsToContents();
    barChart->setData(labels, {profit});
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
        finishButton->setToolTip(PlainToolTip(FromLocal(*problem)));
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

void ResultsWindow::showLineChart()
{
    QStringList labels;
    std::map<int, ProfitChart::Series> byFirm;
    int round = 0;
    for (const CommandEntry& command : commands_) {
        if (command.kind != "round")
            continue;
        ++round;
        labels << QString::number(round);
        std::optional<std::vector<LeagueRow>> rows;
        // A round whose figures cannot be read is a gap in the lines; the
        // table of that round says why when it is chosen.
        Attempt([&] { rows = ReadLeagueTable(record_, command.folder); });
        for (const LeagueRow& row : rows.value_or(std::vector<LeagueRow>{})) {
            ProfitChart::Series& series = byFirm[row.firm];
            series.name = QStringLiteral("firm %1").arg(row.firm);
            series.values.resize(round);
            series.present.resize(round);
            series.values[round - 1] = static_cast<double>(row.profitLoss.value_or(0));
            series.present[round - 1] = row.profitLoss.has_value();
        }
    }
    QVector<ProfitChart::Series> series;
    for (auto& [firm, one] : byFirm) {
        one.values.resize(round);
        one.present.resize(round);
        series << one;
    }
    lineChart->setData(labels, series);
}

std::optional<std::string> ResultsWindow::exportCsv(const QString& path) const
{
    const int index = marketBox->currentIndex();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return std::string("No market is chosen");
    std::string csv;
    if (const std::optional<std::string> problem = Attempt(
            [&] { csv = MarketCsv(record_, markets_[markets_.size() - 1 - static_cast<std::size_t>(index)].folder); }))
        return problem;
    std::ofstream stream(path.toLocal8Bit().toStdString(), std::ios::binary | std::ios::trunc);
    stream.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    stream.close();
    if (stream.fail())
        return "Could not write " + path.toLocal8Bit().toStdString();
    return std::nullopt;
}

void ResultsWindow::exportCsvAsked()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export CSV"), QString(),
                                                      QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    if (const std::optional<std::string> problem = exportCsv(path))
        operator_.showError(WithFullStop(*problem));
}

void ResultsWindow::finishRound()
{
    const std::optional<MarketEntry> market = shownMarket();
    if (!market)
        return;
    RoundFinishOutcome outcome;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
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
    if (outcome.recordProblem)
        operator_.ShowNotice(*outcome.recordProblem);
}

std::optional<int> ResultsWindow::chooseFirm(const MarketEntry& market)
{
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    if (selected.size() == 1 && table->item(selected.front().row(), 0) != nullptr)
        return table->item(selected.front().row(), 0)->data(Qt::DisplayRole).toInt();
    int firms = 0;
    Attempt([&] { firms = MarketFirmCount(record_, market.folder); });
    QInputDialog box;
    box.setWindowTitle(operator_.applicationTitle());
    box.setLabelText(QStringLiteral("Which firm's stick is lost?"));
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
    operator_.ShowNotice(ReissueLine(outcome));
}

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
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/command_runner.h"
#include "app/profit_chart.h"
#include "app/qt_operator.h"
#include "record/league_table.h"
#include "record/market_export.h"
#include "record/record_failure.h"
#include "record/reissue.h"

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
    reissueButton = new QPushButton(QStringLiteral("Write files again"), this);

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
    connect(reissueButton, &QPushButton::clicked, this, &ResultsWindow::reissueSelectedFirm);

    // A record that cannot be read is said in the heading; the window stays.
    if (const std::optional<std::string> problem = Attempt([&] { markets_ = record_.markets(); })) {
        heading->setText(FromLocal(*problem));
        exportButton->setEnabled(false);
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

void ResultsWindow::showMarket(int index)
{
    commands_.clear();
    commandList->clear();
    if (index < 0 || index >= static_cast<int>(markets_.size()))
        return;
    const MarketEntry& market = markets_[markets_.size() - 1 - static_cast<std::size_t>(index)];
    if (const std::optional<std::string> problem = Attempt([&] { commands_ = record_.commands(market.folder); })) {
        heading->setText(FromLocal(*problem));
        return;
    }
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
    reissueButton->setEnabled(false);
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
    reissueButton->setEnabled(!rows->empty());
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

void ResultsWindow::reissueSelectedFirm()
{
    const std::string folder = shownCommand();
    const int row = table->currentRow();
    if (folder.empty() || row < 0 || table->item(row, 0) == nullptr)
        return;
    const int firm = table->item(row, 0)->data(Qt::DisplayRole).toInt();
    const std::optional<CommandError> failure =
        RunCommandReporting(state_, [&] { ReissueFirm(state_, operator_, record_, folder, firm); });
    if (failure)
        operator_.showError(*failure);
}

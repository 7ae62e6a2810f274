#include "app/application.h"

#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <variant>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QStandardPaths>

#include "app/application_title.h"
#include "app/command_line.h"
#include "app/command_runner.h"
#include "app/game_text.h"
#include "app/results/record_watch.h"
#include "app/results/results_pdf.h"
#include "app/results/results_window.h"
#include "app/runtime_folder.h"
#include "app/text/console.h"
#include "app/text/console_operator.h"
#include "app/text/descriptor_input.h"
#include "app/text/terminal_text.h"
#include "app/window/main_window.h"
#include "app/window/qt_operator.h"
#include "app/window_probe.h"
#include "game/disks_in_drive.h"
#include "game/drives/disk_holding.h"
#include "game/drives/fixed_folder_drive.h"
#include "game/drives/folder_drive.h"
#include "game/drives/removable_drive.h"
#include "game/files/command_failure.h"
#include "game/files/retry_interrupted.h"
#include "record/disks/reissue.h"
#include "record/disks/replay.h"
#include "record/disks/round_finish.h"
#include "record/exports/export_file.h"
#include "record/exports/market_export.h"
#include "record/markets/command_choice.h"
#include "record/markets/league_table.h"
#include "record/markets/market_in_play.h"
#include "record/markets/market_results.h"
#include "record/markets/market_status.h"
#include "record/store/market_record.h"
#include "record/store/record_failure.h"

namespace {

// The directory of the game state before the command line is read; the
// command line always sets drive a: (--disk, or the removable disk).
const char* const DefaultDiskDirectory = "A";

// The title when the executable's name yields none.
const char* const FallbackTitle = "hotelsim";

// A platform named on the command line or in the environment: the window is
// wanted even without a display.
bool PlatformGiven(const CommandLine& line)
{
    return !line.platform.empty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Why the window could not be opened, for the line that says so: the
// platform named on the command line or in the environment, else the
// displays that the environment names; the bytes as they were given.
std::string WhyNoWindow(const std::string& platformOption)
{
    const std::string platform = !platformOption.empty() ? platformOption : qgetenv("QT_QPA_PLATFORM").toStdString();
    if (!platform.empty())
        return "the window's platform \"" + platform + "\" could not be started";
    std::string displays;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (qEnvironmentVariableIsEmpty(variable))
            continue;
        displays += (displays.empty() ? "" : ", ") + std::string(variable) + "=" + qgetenv(variable).toStdString();
    }
    return "the display could not be reached (" + displays + ")";
}

// The boxes' title: the name the program was started under, as the window
// shows it.
QString WindowTitle(int argc, char** argv)
{
    const QString title = ApplicationTitle(argc > 0 ? ArgumentText(argv[0]) : QString());
    return title.isEmpty() ? FormedText(FallbackTitle) : ShownText(ArgumentBytes(title));
}

// Says that no display is named and that the text mode runs instead.
void SayNoDisplay(const CommandLine& line)
{
    std::cerr << line.program << ": no display found, running in text mode\n" << std::flush;
}

// Says why the window could not be opened and that the text mode runs
// instead.
void SayTextModeInstead(const CommandLine& line, TerminalCharset charset)
{
    std::cerr << line.program << ": " << TerminalText(WhyNoWindow(line.platform), charset) << ", running in text mode\n"
              << std::flush;
}

// A CSV file's rows as lines for a terminal: each row's CR LF an LF, and
// every control inside a row escaped.
std::string ForTerminal(const std::string& csv, TerminalCharset charset)
{
    std::string text;
    std::size_t start = 0;
    while (start < csv.size()) {
        std::size_t end = csv.find("\r\n", start);
        if (end == std::string::npos)
            end = csv.size();
        text += TerminalText(std::string_view(csv).substr(start, end - start), charset) + '\n';
        start = end + 2;
    }
    return text;
}

// The exit status of a record mode that could not do its work.
constexpr int FailureStatus = 1;

// The instructor's record: the program's folder in the user's data folder,
// where Qt's AppDataLocation puts it for a program named hotelsim. It is
// worked out without naming the application, so nothing else of Qt changes.
std::string RecordRoot()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return std::string();
    return PathBytes(QDir(data).filePath(QStringLiteral("hotelsim")));
}

// Says on standard error why the results shown are not of the round looked
// for, so that a CSV or PDF on standard output stays the file alone.
void NoteShown(const ShownResults& shown, TerminalCharset charset)
{
    if (shown.note)
        std::cerr << TerminalText(*shown.note, charset) << '\n' << std::flush;
}

} // namespace

Application::Application(int& argc, char** argv)
    : argc_(argc),
      argv_(argv),
      charset_(LocaleCharset()),
      recordingSystem_(fileSystem_),
      state_(recordingSystem_, DefaultDiskDirectory)
{
}

int Application::run()
{
    // Before anything of Qt asks for it.
    UsePrivateRuntimeFolder(fileSystem_);
    const std::variant<CommandLine, CommandLineExit> read =
        ReadCommandLine(argc_, argv_, volumes_, RecordRoot(), charset_);
    if (const CommandLineExit* exit = std::get_if<CommandLineExit>(&read)) {
        std::cout << exit->out << std::flush;
        std::cerr << exit->err << std::flush;
        return exit->status;
    }
    const CommandLine& line = std::get<CommandLine>(read);
    useDrive(line);
    switch (line.mode) {
    case ProgramMode::Reissue:
        return runReissue(line);
    case ProgramMode::Replay:
        return runReplay(line);
    case ProgramMode::Finish:
        return runFinish(line);
    case ProgramMode::Results:
        return runResults(line);
    case ProgramMode::Commands:
        break;
    }

    recorder_.emplace(recordingSystem_, recordRandom_, fileSystem_, RecordRoot());
    // A round asks the record which of its markets it plays; --market
    // answers for markets that share a name.
    marketBook_.emplace(recorder_->record(), &*recorder_, line.market);
    state_.marketBook = &*marketBook_;
    if (line.console)
        return runConsole();
    if (!PlatformGiven(line) && !HasDisplay()) {
        SayNoDisplay(line);
        return runConsole();
    }
    // Text mode is only the way out when the window cannot be had at all;
    // Qt would end this process on the failure, so a child tries first.
    if (!WindowCanOpen(argc_, argv_)) {
        SayTextModeInstead(line, charset_);
        return runConsole();
    }
    return runWindow();
}

void Application::useDrive(const CommandLine& line)
{
    if (line.disk) {
        // --replay reads the folder as the layer's disk directory.
        state_.files.setDiskDirectory(*line.disk);
        drive_ = std::make_unique<FixedFolderDrive>(volumes_, *line.disk);
    } else if (line.folders)
        drive_ = std::make_unique<FolderDrive>(fileSystem_, *line.folders, line.folderName);
    else
        drive_ = std::make_unique<RemovableDrive>(volumes_, fileSystem_, line.media.value_or(std::string()));
    state_.useDrive(*drive_);
}

int Application::runConsole()
{
    // Read through a buffer of our own, so that a wait for a disk can poll
    // standard input and still see the lines already read into the buffer.
    DescriptorInput buffer(STDIN_FILENO);
    std::istream input(&buffer);
    return RunConsole(state_, random_, input, std::cout, std::cerr, isatty(STDIN_FILENO) == 1, &*recorder_,
                      STDIN_FILENO, charset_);
}

int Application::runWindow()
{
    QApplication application(argc_, argv_);
    QtOperator op(WindowTitle(argc_, argv_));
    const MarketRecord record(fileSystem_, RecordRoot());
    std::unique_ptr<ResultsWindow> results;
    ClassView view;
    // The lines are the window's: every label, name and path in them in
    // the window's form.
    view.marketLine = [this, &record] {
        try {
            return MarketStatusLine(record, DisksInDrive(state_, fileSystem_), std::time(nullptr), WindowText);
        } catch (const RecordFailure& failure) {
            return "The record cannot be read: " + WindowText(failure.withPath());
        } catch (const std::exception& failure) {
            return "The record cannot be read: " + WindowText(failure.what());
        }
    };
    // Every folder in it whole, as the window names a file's path.
    view.driveLine = [this] { return state_.drive().statusLine(fileSystem_, WindowText, AbsolutePath); };
    view.mountChanges = volumes_.changeDescriptor();
    // One results window at a time, made afresh when it was closed; one
    // that is open is brought up to date first.
    view.openResults = [&] {
        if (results && results->isVisible())
            results->refresh();
        if (!results || !results->isVisible()) {
            results = std::make_unique<ResultsWindow>(record, state_, op);
            // At the market in play, which the instructor picks where markets
            // share a name.
            if (const std::optional<std::string> market = MarketToShow(record, DisksInDrive(state_, fileSystem_), op))
                results->choose(market, std::nullopt);
        }
        results->show();
        results->raise();
        results->activateWindow();
    };
    TForm1 form(state_, op, random_, nullptr, recorder_ ? &*recorder_ : nullptr, view);
    // The line of the market follows the record, whichever program changes it.
    RecordWatch watch(record);
    QObject::connect(&watch, &RecordWatch::changed, &form, &TForm1::refreshStatus);
    watch.start();
    form.show();
    return application.exec();
}

std::optional<CommandError> Application::runOnStick(const std::function<void(const MarketRecord&, Operator&)>& mode)
{
    const MarketRecord record(fileSystem_, RecordRoot());
    // The same input as the text mode's, so that a wait for a stick can poll it.
    DescriptorInput buffer(STDIN_FILENO);
    std::istream input(&buffer);
    ConsoleOperator op(input, std::cout, isatty(STDIN_FILENO) == 1, STDIN_FILENO, charset_);
    std::optional<CommandError> failure = RunCommandReporting(state_, [&] { mode(record, op); });
    if (failure && !failure->stopped())
        PrintCommandError(std::cerr, *failure, charset_);
    return failure;
}

int Application::runReissue(const CommandLine& line)
{
    ReissueOutcome outcome;
    const std::optional<CommandError> failure = runOnStick([&](const MarketRecord& record, Operator& op) {
        // The market in play: the one the command line names, or the one the
        // disks in drive a: or the last command tell.
        const std::vector<DiskHolding> disks = DisksInDrive(state_, fileSystem_);
        // With a round, that command's files as it wrote them; without, the
        // lost stick replaced with everything it should hold now.
        if (line.round) {
            const MarketResults results(record, ChooseRecordedMarket(record, line.market, disks));
            outcome = ReissueFirm(state_, op, record, ChooseCommand(results, line.round), line.firm);
            return;
        }
        outcome = ReplaceLostStick(state_, op, record, ChooseRecordedMarket(record, line.market, disks), line.firm);
    });
    if (failure)
        return FailureStatus;
    if (outcome.cancelled) {
        std::cerr << "Cancelled: nothing was written.\n" << std::flush;
        return FailureStatus;
    }
    // A disk of another firm got nothing: the re-issue did not do its work.
    if (outcome.otherFirm) {
        std::cerr << TerminalText(ReissueLine(outcome), charset_) << '\n' << std::flush;
        return FailureStatus;
    }
    std::cout << TerminalText(ReissueLine(outcome), charset_) << '\n' << std::flush;
    return 0;
}

int Application::runReplay(const CommandLine& line)
{
    ReplayOutcome outcome;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        outcome = ReplayRound(line.replayFolder, state_.files.diskDirectory(), fileSystem_, line.force);
    });
    if (failure) {
        CommandError named = *failure;
        named.text = line.program + ": " + failure->text;
        PrintCommandError(std::cerr, named, charset_);
        return FailureStatus;
    }
    for (const std::string& comparison : outcome.comparisons)
        std::cout << TerminalText(comparison, charset_) << '\n';
    std::cout << std::flush;
    if (outcome.failure)
        std::cerr << TerminalText(WithFullStop(*outcome.failure), charset_) << '\n' << std::flush;
    return outcome.same ? 0 : FailureStatus;
}

int Application::runResults(const CommandLine& line)
{
    if (line.csv || line.pdf)
        return runResultFiles(line);
    bool textMode = line.console || (!PlatformGiven(line) && !HasDisplay());
    // The projector view was asked for by name: the text that comes instead
    // is no surprise.
    if (textMode && line.show)
        SayNoDisplay(line);
    // The same way out as for the commands when the window cannot be had.
    if (!textMode && !WindowCanOpen(argc_, argv_)) {
        SayTextModeInstead(line, charset_);
        textMode = true;
    }
    const MarketRecord record(fileSystem_, RecordRoot());
    if (!textMode) {
        QApplication application(argc_, argv_);
        QtOperator op(WindowTitle(argc_, argv_));
        ResultsWindow window(record, state_, op);
        // The market and round the command line names, said in the heading
        // where the record has none such; else the market in play.
        const std::optional<std::string> market =
            line.market ? line.market : MarketToShow(record, DisksInDrive(state_, fileSystem_), op);
        if (line.show)
            return showToClass(application, window, record, market, line.round);
        if (market || line.round)
            window.showChosen(market, line.round);
        window.show();
        return application.exec();
    }
    std::string text;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        const MarketResults results(record,
                                    ChooseRecordedMarket(record, line.market, DisksInDrive(state_, fileSystem_)));
        const ShownResults shown = ChooseResultsCommand(results, line.round);
        if (shown.bare)
            throw CommandFailure(*shown.note);
        const MarketCommand& command = *shown.command;
        const CommandFigures* figures = command.figures();
        if (!figures)
            throw CommandFailure("The record in " + command.folder() + " holds no figures");
        NoteShown(shown, charset_);
        LeagueTable table = figures->table;
        // The cells hold numbers only, but a column the program does not know
        // is titled as figures.csv names it, and the heading names the market:
        // both are escaped. Digits are grouped for a person at a terminal,
        // never for a script.
        for (LeagueColumn& column : table.columns)
            column.title = TerminalText(column.title, charset_);
        text = TerminalText(results.heading(command), charset_) + '\n' +
               LeagueTableText(table, isatty(STDOUT_FILENO) == 1);
    });
    if (failure) {
        PrintCommandError(std::cerr, *failure, charset_);
        return FailureStatus;
    }
    std::cout << text << std::flush;
    return 0;
}

int Application::showToClass(QApplication& application, ResultsWindow& window, const MarketRecord& record,
                             const std::optional<std::string>& market, std::optional<int> round)
{
    // The round as the text form chooses it, and refused as it refuses it:
    // a full-screen view has no heading to say why it shows another.
    std::string marketFolder;
    int shown = 0;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        const MarketResults results(record, ChooseRecordedMarket(record, market, DisksInDrive(state_, fileSystem_)));
        const ShownResults chosen = ChooseResultsCommand(results, round);
        // A round that kept nothing is no slide to open on.
        if (chosen.bare)
            throw CommandFailure(*chosen.note);
        NoteShown(chosen, charset_);
        shown = chosen.command->round();
        marketFolder = results.market().folder;
    });
    if (failure) {
        PrintCommandError(std::cerr, *failure, charset_);
        return FailureStatus;
    }
    // The window, never shown, makes the view's pages as its own button does.
    window.choose(marketFolder.substr(marketFolder.rfind('/') + 1), shown);
    window.showToClass();
    ProjectorView* view = window.projector();
    if (view == nullptr)
        return FailureStatus;
    // On the classroom's computer the view is the program: Escape ends both.
    QObject::connect(view, &QObject::destroyed, &application, &QCoreApplication::quit);
    return application.exec();
}

int Application::runResultFiles(const CommandLine& line)
{
    // The PDF's text needs the fonts of a GUI application, not a display.
    std::optional<QGuiApplication> application;
    if (line.pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        application.emplace(argc_, argv_);
    }
    const MarketRecord record(fileSystem_, RecordRoot());
    std::vector<std::string> saved;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        const MarketResults results(record,
                                    ChooseRecordedMarket(record, line.market, DisksInDrive(state_, fileSystem_)));
        const ShownResults shown = ChooseShownResults(results, line.round);
        const MarketCommand& command = *shown.command;
        // The PDF is of the round itself, and one that kept nothing has
        // none; the CSV runs through it, and holds the rows before it.
        if (line.pdf && shown.bare)
            throw CommandFailure(*shown.note);
        NoteShown(shown, charset_);
        const ChartFigure figure = line.chart.value_or(ChartFigure::ProfitLoss);
        if (line.csv == StandardOutputName) {
            const std::string csv = MarketCsv(results, command.round());
            // At a terminal the rows are for a person to read: one line
            // each, and no column title a hand-made figures.csv named can
            // steer it. A pipe or a file gets the file's own bytes.
            writeStandardOutput(isatty(STDOUT_FILENO) == 1 ? ForTerminal(csv, charset_) : csv, "CSV");
        } else if (line.csv) {
            const std::string path = AbsolutePath(*line.csv);
            const std::string csv = MarketCsv(results, command.round());
            if (const std::optional<std::string> why = WriteExportFile(fileSystem_, path, csv, record.root()))
                throw CommandFailure(NotSavedLine(path, *why));
            saved.push_back(SavedLine(path));
        }
        if (line.pdf == StandardOutputName) {
            if (isatty(STDOUT_FILENO) == 1)
                throw CommandFailure("Standard output is a terminal: --pdf - writes the PDF to a pipe or a file");
            const std::string pdf = ResultsPdfBytes(record, results, command, figure);
            if (pdf.empty())
                throw CommandFailure("Could not write the PDF to standard output: the PDF could not be made");
            writeStandardOutput(pdf, "PDF");
        } else if (line.pdf) {
            const std::string path = AbsolutePath(*line.pdf);
            if (const std::optional<std::string> why =
                    WriteResultsPdf(fileSystem_, record, results, command, figure, path))
                throw CommandFailure(NotSavedLine(path, *why));
            saved.push_back(SavedLine(path));
        }
    });
    // What was saved before a failure is said too.
    for (const std::string& one : saved)
        std::cout << TerminalText(one, charset_) << '\n';
    std::cout << std::flush;
    if (failure) {
        PrintCommandError(std::cerr, *failure, charset_);
        return FailureStatus;
    }
    return 0;
}

void Application::writeStandardOutput(const std::string& bytes, const std::string& what)
{
    std::cout << std::flush;
    if (const int error = WriteAll(fileSystem_, STDOUT_FILENO, bytes.data(), bytes.size()))
        throw CommandFailure("Could not write the " + what + " to standard output: " + std::strerror(error));
}

int Application::runFinish(const CommandLine& line)
{
    RoundFinishOutcome outcome;
    std::optional<int> round;
    const std::optional<CommandError> failure = runOnStick([&](const MarketRecord& record, Operator& op) {
        const RoundFinish finish =
            PlanRoundFinish(record, ChooseRecordedMarket(record, line.market, DisksInDrive(state_, fileSystem_)));
        round = finish.round;
        outcome = FinishRound(state_, op, record, finish);
    });
    // "Stop" is no error: what stays is said where the outcome would be.
    if (failure && failure->stopped()) {
        std::cout << TerminalText(StoppedText(failure->stop, round), charset_) << '\n' << std::flush;
        return FailureStatus;
    }
    if (failure)
        return FailureStatus;
    std::cout << TerminalText(outcome.summary, charset_) << '\n' << std::flush;
    // The students have their files; the record that could not keep them is
    // still a failure of the command.
    if (outcome.recordProblem) {
        std::cerr << TerminalText(*outcome.recordProblem, charset_) << '\n' << std::flush;
        return FailureStatus;
    }
    return 0;
}

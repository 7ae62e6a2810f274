#include "app/application.h"

#include <iostream>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>

#include "app/application_title.h"
#include "app/command_runner.h"
#include "app/console.h"
#include "app/console_operator.h"
#include "app/descriptor_input.h"
#include "app/main_window.h"
#include "app/qt_operator.h"
#include "app/results_window.h"
#include "app/terminal_text.h"
#include "app/window_probe.h"
#include "game/drive_session.h"
#include "game/files/command_failure.h"
#include "record/command_choice.h"
#include "record/league_table.h"
#include "record/market_record.h"
#include "record/reissue.h"
#include "record/replay.h"

namespace {

// The directory of the game state before the command line is read; the
// command line always sets drive a: (--disk, or the removable disk).
const char* const DefaultDiskDirectory = "A";

// The title when the executable's name yields none.
const char* const FallbackTitle = "hotelsim";

// The exit status for a command line that cannot be obeyed.
constexpr int UsageStatus = 2;

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Why the window could not be opened, for the line that says so: the
// platform named on the command line or in the environment, else the
// displays that the environment names.
QString WhyNoWindow(const QString& platformOption)
{
    const QString platform = !platformOption.isEmpty() ? platformOption : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return QStringLiteral("the window's platform \"") + platform + QStringLiteral("\" could not be started");
    QStringList displays;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            displays << QString::fromLatin1(variable) + QLatin1Char('=') + qEnvironmentVariable(variable);
    }
    return QStringLiteral("the display could not be reached (") + displays.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// A name for the program where the executable's path yields none.
QString OrFallback(const QString& name)
{
    return name.isEmpty() ? QString::fromLatin1(FallbackTitle) : name;
}

QString ProgramName(const QStringList& arguments)
{
    return OrFallback(arguments.isEmpty() ? QString() : ExecutableName(arguments.constFirst()));
}

// The boxes' title: the name the program was started under, as the window
// shows it.
QString WindowTitle(int argc, char** argv)
{
    return OrFallback(ApplicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString()));
}

void Print(std::ostream& stream, const QString& text)
{
    stream << text.toLocal8Bit().constData() << std::flush;
}

// A text from outside (the command line, the environment, a file) in the form
// it may be printed, to be framed by our own words and line end.
QString Printable(const QString& text)
{
    const std::string shown = TerminalText(text.toLocal8Bit().toStdString());
    return QString::fromLocal8Bit(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Says why the window could not be opened and that the text mode runs
// instead.
void SayTextModeInstead(const QString& program, const QString& platformOption)
{
    Print(std::cerr, program + QStringLiteral(": ") + Printable(WhyNoWindow(platformOption)) +
                         QStringLiteral(", running in text mode\n"));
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
    return QDir(data).filePath(QStringLiteral("hotelsim")).toLocal8Bit().toStdString();
}

// The value of a long option as the bytes of the command line, where the
// parser's text would have replaced what is not UTF-8: a market name is
// matched byte for byte. The last one counts, as for the parser.
std::optional<std::string> RawOptionValue(int argc, char** argv, const std::string& name)
{
    std::optional<std::string> value;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--")
            break;
        for (const std::string& spelling : {"--" + name, "-" + name}) {
            if (argument == spelling && i + 1 < argc)
                value = argv[++i];
            else if (argument.starts_with(spelling + "="))
                value = argument.substr(spelling.size() + 1);
        }
    }
    return value;
}

// Whether the folder is the other one or lies inside it, by their real paths.
bool Inside(VolumeSource& volumes, const std::string& folder, const std::string& other)
{
    const std::string real = volumes.canonicalFolder(folder);
    const std::string container = volumes.canonicalFolder(other);
    if (real.empty() || container.empty())
        return false;
    return real == container || real.starts_with(container == "/" ? container : container + "/");
}

} // namespace

Application::Application(int& argc, char** argv)
    : argc_(argc), argv_(argv), recordingSystem_(fileSystem_), state_(recordingSystem_, DefaultDiskDirectory)
{
}

int Application::run()
{
    QStringList arguments;
    for (int i = 0; i < argc_; ++i)
        arguments << QString::fromLocal8Bit(argv_[i]);
    // The name the program was started under is only ever printed.
    const QString program = Printable(ProgramName(arguments));

    QCommandLineParser parser;
    // Qt's own "-platform NAME" has a single dash; it must not read as -p -l ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("The instructor's tool of the hotel business game: it initializes a market and\n"
                       "plays its rounds, exchanging text files with the students' disks."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    const QCommandLineOption console(QStringLiteral("console"),
                                     QStringLiteral("Runs in text mode instead of the window "
                                                    "(the default when there is no display)."));
    const QCommandLineOption disk(QStringLiteral("disk"),
                                  QStringLiteral("A fixed directory that stands for drive A: for the "
                                                 "whole run (default: the removable disk, such as a USB "
                                                 "stick, that is in the computer at each file statement)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption media(QStringLiteral("media"),
                                   QStringLiteral("Counts every file system mounted on a folder below DIR "
                                                  "as a removable disk, and no other (default: the "
                                                  "writable disks the system reports as removable or on "
                                                  "USB or MMC)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("The Qt platform plugin for the window, as for "
                                                     "any Qt program."),
                                      QStringLiteral("NAME"));
    const QCommandLineOption results(QStringLiteral("results"),
                                     QStringLiteral("Opens the results window of the instructor's record (with "
                                                    "--console or no display: prints the league table of the "
                                                    "market's last round)."));
    const QCommandLineOption reissue(QStringLiteral("reissue"),
                                     QStringLiteral("Writes the files of firm FIRM from the market's last command "
                                                    "again to drive A:, as the record keeps them."),
                                     QStringLiteral("FIRM"));
    const QCommandLineOption market(QStringLiteral("market"),
                                    QStringLiteral("With --reissue or --results: the recorded market (default: the "
                                                   "newest)."),
                                    QStringLiteral("NAME"));
    const QCommandLineOption round(QStringLiteral("round"),
                                   QStringLiteral("With --reissue or --results: the market's round N (0 for its "
                                                  "initialization; default: the last)."),
                                   QStringLiteral("N"));
    const QCommandLineOption replay(QStringLiteral("replay"),
                                    QStringLiteral("Plays the recorded round in FOLDER again from its seeds, writes "
                                                   "its result files to the --disk folder and compares them with "
                                                   "the record."),
                                    QStringLiteral("FOLDER"));
    parser.addOptions({help, version, console, disk, media, platform, results, reissue, market, round, replay});

    if (!parser.parse(arguments)) {
        Print(std::cerr, program + QStringLiteral(": ") + Printable(parser.errorText()) + QStringLiteral("\nTry '") +
                             program + QStringLiteral(" --help'.\n"));
        return UsageStatus;
    }
    if (parser.isSet(help)) {
        // With no application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        Print(std::cout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        Print(std::cout, QStringLiteral("hotelsim " HOTELSIM_VERSION "\n"));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Print(std::cerr, program + QStringLiteral(": unexpected argument '") +
                             Printable(parser.positionalArguments().constFirst()) + QStringLiteral("'\n"));
        return UsageStatus;
    }
    if (parser.isSet(disk) && parser.isSet(media)) {
        Print(std::cerr, program + QStringLiteral(": --disk and --media exclude each other\n"));
        return UsageStatus;
    }
    if (parser.isSet(disk)) {
        const QString directory = parser.value(disk);
        if (directory.isEmpty()) {
            Print(std::cerr, program + QStringLiteral(": --disk needs a directory\n"));
            return UsageStatus;
        }
        const std::string folder = directory.toLocal8Bit().toStdString();
        state_.files.setDiskDirectory(folder);
        fixedDrive_.emplace(volumes_, folder);
        state_.files.setDiskLocator(&*fixedDrive_);
    }
    if (!parser.isSet(disk)) {
        std::string mediaFolder;
        if (parser.isSet(media)) {
            const QString directory = parser.value(media);
            mediaFolder = volumes_.canonicalFolder(directory.toLocal8Bit().toStdString());
            if (directory.isEmpty() || mediaFolder.empty()) {
                Print(std::cerr, program + QStringLiteral(": --media needs an existing directory\n"));
                return UsageStatus;
            }
        }
        removableDrive_.emplace(volumes_, fileSystem_, mediaFolder);
        UseRemovableDrive(state_, *removableDrive_);
    }
    const int recordModes = int(parser.isSet(results)) + int(parser.isSet(reissue)) + int(parser.isSet(replay));
    if (recordModes > 1) {
        Print(std::cerr, program + QStringLiteral(": --results, --reissue and --replay go one at a time\n"));
        return UsageStatus;
    }
    if ((parser.isSet(market) || parser.isSet(round)) && !parser.isSet(results) && !parser.isSet(reissue)) {
        Print(std::cerr, program + QStringLiteral(": --market and --round go with --reissue or --results\n"));
        return UsageStatus;
    }
    if (parser.isSet(replay) && !parser.isSet(disk)) {
        // A replay must never overwrite the disk folder of the class by default.
        Print(std::cerr, program + QStringLiteral(": --replay needs --disk DIR\n"));
        return UsageStatus;
    }
    if (parser.isSet(replay)) {
        // Written into the record, the replay's files would stand in for the
        // copies it compares with, and --reissue would hand them out.
        const std::string folder = parser.value(disk).toLocal8Bit().toStdString();
        const std::string replayed = parser.value(replay).toLocal8Bit().toStdString();
        if (Inside(volumes_, folder, RecordRoot()) || Inside(volumes_, folder, replayed)) {
            Print(std::cerr, program + QStringLiteral(": --replay needs a --disk folder outside the instructor's "
                                                      "record and the replayed folder\n"));
            return UsageStatus;
        }
    }
    if (parser.isSet(reissue))
        return runReissue(program, parser);
    if (parser.isSet(replay))
        return runReplay(program, parser);
    const bool textMode = parser.isSet(console) ||
                          (!parser.isSet(platform) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !HasDisplay());
    if (parser.isSet(results)) {
        // The same way out as for the commands when the window cannot be had.
        if (!textMode && !WindowCanOpen(argc_, argv_)) {
            SayTextModeInstead(program, parser.value(platform));
            return runResults(program, parser, true);
        }
        return runResults(program, parser, textMode);
    }

    recorder_.emplace(recordingSystem_, recordRandom_, fileSystem_, RecordRoot());

    if (parser.isSet(console))
        return runConsole();
    const bool platformGiven = parser.isSet(platform) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformGiven && !HasDisplay()) {
        Print(std::cerr, program + QStringLiteral(": no display found, running in text mode\n"));
        return runConsole();
    }
    // Text mode is only the way out when the window cannot be had at all;
    // Qt would end this process on the failure, so a child tries first.
    if (!WindowCanOpen(argc_, argv_)) {
        SayTextModeInstead(program, parser.value(platform));
        return runConsole();
    }
    return runWindow();
}

int Application::runConsole()
{
    // Read through a buffer of our own, so that a wait for a disk can poll
    // standard input and still see the lines already read into the buffer.
    DescriptorInput buffer(STDIN_FILENO);
    std::istream input(&buffer);
    return RunConsole(state_, random_, input, std::cout, std::cerr, isatty(STDIN_FILENO) == 1, &*recorder_,
                      STDIN_FILENO);
}

int Application::runWindow()
{
    QApplication application(argc_, argv_);
    QtOperator op(WindowTitle(argc_, argv_));
    TForm1 form(state_, op, random_, nullptr, recorder_ ? &*recorder_ : nullptr);
    form.show();
    return application.exec();
}

namespace {

// A whole number from 0 up, or nothing.
std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// The round --round names into round, left empty where the option is not
// given. False, once the command line has been told wrong, where its value
// is no whole number.
bool ReadRoundOption(const QString& program, const QCommandLineParser& parser, std::optional<int>& round)
{
    if (!parser.isSet(QStringLiteral("round")))
        return true;
    round = WholeNumber(parser.value(QStringLiteral("round")));
    if (!round) {
        Print(std::cerr, program + QStringLiteral(": --round needs a whole number from 0 up\n"));
        return false;
    }
    return true;
}

} // namespace

int Application::runReissue(const QString& program, const QCommandLineParser& parser)
{
    const std::optional<int> firm = WholeNumber(parser.value(QStringLiteral("reissue")));
    if (!firm || *firm < 1 || *firm > MaxFirms) {
        Print(std::cerr, program + QStringLiteral(": --reissue needs a firm number from 1 to ") +
                             QString::number(MaxFirms) + QStringLiteral("\n"));
        return UsageStatus;
    }
    std::optional<int> round;
    if (!ReadRoundOption(program, parser, round))
        return UsageStatus;
    const MarketRecord record(fileSystem_, RecordRoot());
    // The same input as the text mode's, so that a wait for a stick can poll it.
    DescriptorInput buffer(STDIN_FILENO);
    std::istream input(&buffer);
    ConsoleOperator op(input, std::cout, isatty(STDIN_FILENO) == 1, STDIN_FILENO);
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        const std::string folder = ChooseRecordedCommand(record, RawOptionValue(argc_, argv_, "market"), round);
        ReissueFirm(state_, op, record, folder, *firm);
    });
    if (failure) {
        PrintCommandError(std::cerr, *failure);
        return FailureStatus;
    }
    return 0;
}

int Application::runReplay(const QString& program, const QCommandLineParser& parser)
{
    const std::string folder = parser.value(QStringLiteral("replay")).toLocal8Bit().toStdString();
    ReplayOutcome outcome;
    const std::optional<CommandError> failure =
        RunCommandReporting(state_, [&] { outcome = ReplayRound(folder, state_.files.diskDirectory(), fileSystem_); });
    if (failure) {
        const std::string prefix = program.toLocal8Bit().toStdString() + ": ";
        PrintCommandError(std::cerr, CommandError{prefix + failure->text, failure->detail});
        return FailureStatus;
    }
    for (const std::string& line : outcome.comparisons)
        std::cout << TerminalText(line) << '\n';
    std::cout << std::flush;
    if (outcome.failure)
        std::cerr << TerminalText(WithFullStop(*outcome.failure)) << '\n' << std::flush;
    return outcome.same ? 0 : FailureStatus;
}

int Application::runResults(const QString& program, const QCommandLineParser& parser, bool textMode)
{
    std::optional<int> round;
    if (!ReadRoundOption(program, parser, round))
        return UsageStatus;
    const MarketRecord record(fileSystem_, RecordRoot());
    if (!textMode) {
        QApplication application(argc_, argv_);
        QtOperator op(WindowTitle(argc_, argv_));
        ResultsWindow window(record, state_, op);
        window.show();
        return application.exec();
    }
    std::string text;
    const std::optional<CommandError> failure = RunCommandReporting(state_, [&] {
        const std::string folder = ChooseResultsCommand(record, RawOptionValue(argc_, argv_, "market"), round);
        const std::optional<std::vector<LeagueRow>> rows = ReadLeagueTable(record, folder);
        if (!rows)
            throw CommandFailure("The record in " + folder + " holds no figures");
        // The table holds numbers only; the heading names the market.
        text = TerminalText(ResultsHeading(record, folder)) + '\n' + LeagueTableText(*rows);
    });
    if (failure) {
        PrintCommandError(std::cerr, *failure);
        return FailureStatus;
    }
    std::cout << text << std::flush;
    return 0;
}

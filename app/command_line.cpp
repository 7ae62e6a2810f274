#include "app/command_line.h"

#include <cerrno>
#include <tuple>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "app/application_title.h"
#include "app/text/terminal_text.h"
#include "game/files/volume_source.h"
#include "game/state.h"

namespace {

// The name when the executable's path yields none.
const char* const FallbackName = "hotelsim";

std::string ToLocal(const QString& text)
{
    return text.toLocal8Bit().toStdString();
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

// A whole number from 0 up, or nothing.
std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

// The options, as --help lists them.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and exits.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and exits.")};
    QCommandLineOption console{QStringLiteral("console"), QStringLiteral("Runs in text mode instead of the window "
                                                                         "(the default when there is no display).")};
    QCommandLineOption disk{QStringLiteral("disk"),
                            QStringLiteral("A fixed directory that stands for drive A: for the "
                                           "whole run (default: the removable disk, such as a USB "
                                           "stick, that is in the computer at each file statement)."),
                            QStringLiteral("DIR")};
    QCommandLineOption media{QStringLiteral("media"),
                             QStringLiteral("Counts every file system mounted on a folder below DIR "
                                            "as a removable disk, and no other (default: the "
                                            "writable disks the system reports as removable or on "
                                            "USB or MMC)."),
                             QStringLiteral("DIR")};
    QCommandLineOption platform{QStringLiteral("platform"),
                                QStringLiteral("The Qt platform plugin for the window, as for "
                                               "any Qt program."),
                                QStringLiteral("NAME")};
    QCommandLineOption results{QStringLiteral("results"),
                               QStringLiteral("Opens the results window of the instructor's record (with "
                                              "--console or no display: prints the league table of the "
                                              "market's last round).")};
    QCommandLineOption reissue{QStringLiteral("reissue"),
                               QStringLiteral("Replaces the lost stick of firm FIRM: writes its firmfile, its "
                                              "latest result file and, for firm 1, the parameters to drive A:, "
                                              "asking before it writes over other results (with --round: that "
                                              "command's files of the firm)."),
                               QStringLiteral("FIRM")};
    QCommandLineOption finish{QStringLiteral("finish"),
                              QStringLiteral("Finishes the market's last round where it stopped after its "
                                             "decisions were drawn: writes the result files its firms did not "
                                             "get, the same bytes the whole round would have written.")};
    QCommandLineOption csv{QStringLiteral("csv"),
                           QStringLiteral("With --results: writes the market's figures from its initialization "
                                          "through the round (see --round) to FILE as CSV, a row per firm and "
                                          "round, and opens no window; - for standard output."),
                           QStringLiteral("FILE")};
    QCommandLineOption pdf{QStringLiteral("pdf"),
                           QStringLiteral("With --results: writes the round's results to FILE as PDF: the league "
                                          "page, then a page per firm; opens no window; - for standard output "
                                          "(a pipe or a file, not a terminal)."),
                           QStringLiteral("FILE")};
    QCommandLineOption chart{QStringLiteral("chart"),
                             QStringLiteral("With --pdf: the figure the PDF's charts show, ") +
                                 QString::fromStdString(FigureOptionWords()) +
                                 QStringLiteral(" (default: profit), as the window's \"Chart:\" chooses it."),
                             QStringLiteral("FIGURE")};
    QCommandLineOption show{QStringLiteral("show"),
                            QStringLiteral("With --results: shows the round (see --round) full screen to the class, "
                                           "as the window's \"Show to the class\", without the window; Escape "
                                           "ends the program.")};
    QCommandLineOption market{QStringLiteral("market"),
                              QStringLiteral("The recorded market, by its name or its folder's name, for "
                                             "--reissue, --results, --finish and the rounds, where markets "
                                             "share a name (default: the market in play)."),
                              QStringLiteral("NAME")};
    QCommandLineOption round{QStringLiteral("round"),
                             QStringLiteral("With --reissue or --results: the market's round N (0 for its "
                                            "initialization; default: the last); with --csv, the last round "
                                            "written."),
                             QStringLiteral("N")};
    QCommandLineOption replay{QStringLiteral("replay"),
                              QStringLiteral("Plays the recorded round in FOLDER again from its seeds, writes "
                                             "its result files to the --disk folder and compares them with "
                                             "the record."),
                              QStringLiteral("FOLDER")};
    QCommandLineOption force{QStringLiteral("force"),
                             QStringLiteral("With --replay: writes over result files of the --disk folder that "
                                            "changed after the round replayed (without it, such a folder is "
                                            "refused).")};
    QCommandLineOption folders{QStringLiteral("folders"),
                               QStringLiteral("Each firm's disk is a folder of its own in DIR, such as a shared "
                                              "network or cloud folder: drive A: of firm N is DIR/firmN (see "
                                              "--folder-name), and the parameters go to firm 1's. Initialize "
                                              "makes the folders that are missing; a round needs them."),
                               QStringLiteral("DIR")};
    QCommandLineOption folderName{QStringLiteral("folder-name"),
                                  QStringLiteral("With --folders: the name of each firm's folder, {N} standing "
                                                 "for the firm's number (default: firm{N}; e.g. group{N}, "
                                                 "\"Team {N}\")."),
                                  QStringLiteral("PATTERN")};
};

// The usage error of a --folders DIR that cannot be drive a:, or "".
std::string FoldersProblem(VolumeSource& volumes, const std::string& folder)
{
    if (folder.empty())
        return "--folders needs a directory";
    const std::string shown = ToLocal(TerminalText(QString::fromLocal8Bit(folder.c_str())));
    switch (volumes.folderProblem(folder)) {
    case 0:
        return std::string();
    case ENOENT:
        return "--folders: " + shown + " does not exist";
    case ENOTDIR:
        return "--folders: " + shown + " is not a directory";
    case EACCES:
    case EPERM:
        // Its names need not be read: only its firms' folders be reached.
        return "--folders: " + shown + " cannot be passed through";
    default:
        return "--folders: " + shown + " cannot be read";
    }
}

CommandLineExit UsageError(const std::string& program, const std::string& text)
{
    return CommandLineExit{std::string(), program + ": " + text + "\n", UsageStatus};
}

} // namespace

std::variant<CommandLine, CommandLineExit> ReadCommandLine(int argc, char** argv, VolumeSource& volumes,
                                                           const std::string& recordRoot)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    CommandLine line;
    // The name the program was started under is only ever printed.
    const QString name = arguments.isEmpty() ? QString() : ExecutableName(arguments.constFirst());
    const QString program = TerminalText(name.isEmpty() ? QString::fromLatin1(FallbackName) : name);
    line.program = ToLocal(program);

    QCommandLineParser parser;
    // Qt's own "-platform NAME" has a single dash; it must not read as -p -l ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("The instructor's tool of the hotel business game: it initializes a market and\n"
                       "plays its rounds, exchanging text files with the students' disks."));
    const Options o;
    parser.addOptions({o.help, o.version, o.console, o.disk, o.media, o.platform, o.results, o.csv, o.pdf, o.chart,
                       o.show, o.reissue, o.finish, o.market, o.round, o.replay, o.force});
    parser.addOptions({o.folders, o.folderName});

    if (!parser.parse(arguments)) {
        return CommandLineExit{std::string(),
                               line.program + ": " + ToLocal(TerminalText(parser.errorText())) + "\nTry '" +
                                   line.program + " --help'.\n",
                               UsageStatus};
    }
    if (parser.isSet(o.help)) {
        // With no application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        return CommandLineExit{ToLocal(text), std::string(), 0};
    }
    if (parser.isSet(o.version))
        return CommandLineExit{"hotelsim " HOTELSIM_VERSION "\n", std::string(), 0};
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError(line.program, "unexpected argument '" +
                                            ToLocal(TerminalText(parser.positionalArguments().constFirst())) + "'");
    }
    if (parser.isSet(o.folders) && (parser.isSet(o.disk) || parser.isSet(o.media)))
        return UsageError(line.program, "--folders, --disk and --media exclude each other");
    if (parser.isSet(o.folderName) && !parser.isSet(o.folders))
        return UsageError(line.program, "--folder-name goes with --folders");
    if (parser.isSet(o.folders)) {
        // A path and a name are bytes: taken as typed, as --market is.
        line.folders = RawOptionValue(argc, argv, "folders").value_or(std::string());
        const std::string problem = FoldersProblem(volumes, *line.folders);
        if (!problem.empty())
            return UsageError(line.program, problem);
    }
    if (parser.isSet(o.folderName)) {
        line.folderName = RawOptionValue(argc, argv, "folder-name").value_or(std::string());
        const FirmFolderNaming naming = FirmFolderName(line.folderName, 1);
        if (!naming.refusal.empty())
            return UsageError(line.program, naming.refusal);
    }
    if (parser.isSet(o.disk) && parser.isSet(o.media))
        return UsageError(line.program, "--disk and --media exclude each other");
    if (parser.isSet(o.disk)) {
        if (parser.value(o.disk).isEmpty())
            return UsageError(line.program, "--disk needs a directory");
        line.disk = ToLocal(parser.value(o.disk));
    }
    if (parser.isSet(o.media)) {
        const QString directory = parser.value(o.media);
        const std::string real = volumes.canonicalFolder(ToLocal(directory));
        if (directory.isEmpty() || real.empty())
            return UsageError(line.program, "--media needs an existing directory");
        line.media = real;
    }
    line.console = parser.isSet(o.console);
    line.platform = ToLocal(parser.value(o.platform));

    const int modes = int(parser.isSet(o.results)) + int(parser.isSet(o.reissue)) + int(parser.isSet(o.replay)) +
                      int(parser.isSet(o.finish));
    if (modes > 1)
        return UsageError(line.program, "--results, --reissue, --replay and --finish go one at a time");
    if (parser.isSet(o.results))
        line.mode = ProgramMode::Results;
    if (parser.isSet(o.reissue))
        line.mode = ProgramMode::Reissue;
    if (parser.isSet(o.replay))
        line.mode = ProgramMode::Replay;
    if (parser.isSet(o.finish))
        line.mode = ProgramMode::Finish;

    // Without a mode, --market names the market the commands play where
    // markets of the record share its name.
    const bool marketFits = line.mode != ProgramMode::Replay;
    const bool roundFits = line.mode == ProgramMode::Results || line.mode == ProgramMode::Reissue;
    if ((parser.isSet(o.market) && !marketFits) || (parser.isSet(o.round) && !roundFits))
        return UsageError(line.program,
                          "--market does not go with --replay, and --round goes with --reissue or --results");
    if ((parser.isSet(o.csv) || parser.isSet(o.pdf)) && line.mode != ProgramMode::Results)
        return UsageError(line.program, "--csv and --pdf go with --results");
    for (auto [option, optionName, value] :
         {std::tuple{&o.csv, "csv", &line.csv}, std::tuple{&o.pdf, "pdf", &line.pdf}}) {
        if (!parser.isSet(*option))
            continue;
        // A path is written byte for byte as typed, as a market name is matched.
        *value = RawOptionValue(argc, argv, optionName);
        if (!*value || (*value)->empty())
            return UsageError(line.program, std::string("--") + optionName + " needs a file name");
    }
    if (line.csv == StandardOutputName && line.pdf == StandardOutputName)
        return UsageError(line.program, "--csv - and --pdf - cannot both write to standard output");
    if (parser.isSet(o.chart)) {
        if (!line.pdf)
            return UsageError(line.program, "--chart goes with --pdf");
        line.chart = FigureOfOptionWord(parser.value(o.chart).toStdString());
        if (!line.chart)
            return UsageError(line.program, "--chart needs " + FigureOptionWords());
    }
    if (parser.isSet(o.show) && line.mode != ProgramMode::Results)
        return UsageError(line.program, "--show goes with --results");
    // The view is a window of its own: it writes no file and has no text form.
    if (parser.isSet(o.show) && (line.csv || line.pdf || line.console))
        return UsageError(line.program, "--show does not go with --csv, --pdf or --console");
    line.show = parser.isSet(o.show);
    if (parser.isSet(o.market))
        line.market = RawOptionValue(argc, argv, "market");
    if (line.mode == ProgramMode::Reissue) {
        const std::optional<int> firm = WholeNumber(parser.value(o.reissue));
        if (!firm || *firm < 1 || *firm > MaxFirms)
            return UsageError(line.program, "--reissue needs a firm number from 1 to " + std::to_string(MaxFirms));
        line.firm = *firm;
    }
    if (parser.isSet(o.round)) {
        line.round = WholeNumber(parser.value(o.round));
        if (!line.round)
            return UsageError(line.program, "--round needs a whole number from 0 up");
    }
    if (parser.isSet(o.force) && line.mode != ProgramMode::Replay)
        return UsageError(line.program, "--force goes with --replay");
    line.force = parser.isSet(o.force);
    if (line.mode == ProgramMode::Replay) {
        // A replay must never overwrite the disk folder of the class by default.
        if (!line.disk)
            return UsageError(line.program, "--replay needs --disk DIR");
        line.replayFolder = ToLocal(parser.value(o.replay));
        // Written into the record, the replay's files would stand in for the
        // copies it compares with, and --reissue would hand them out.
        if (Inside(volumes, *line.disk, recordRoot) || Inside(volumes, *line.disk, line.replayFolder)) {
            return UsageError(line.program,
                              "--replay needs a --disk folder outside the instructor's record and the replayed folder");
        }
    }
    return line;
}

#include "app/command_line.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "app/application_title.h"
#include "app/charts/chart_figure.h"
#include "app/game_text.h"
#include "game/files/volume_source.h"
#include "game/state.h"

namespace {

// The name when the executable's path yields none.
const char* const FallbackName = "hotelsim";

// A set of ProgramMode values: the modes an option goes with.
using Modes = unsigned;
constexpr Modes AnyMode = ~0u;

constexpr Modes In(ProgramMode mode)
{
    return 1u << static_cast<unsigned>(mode);
}

constexpr Modes AllBut(ProgramMode mode)
{
    return AnyMode & ~In(mode);
}

// One option given, as its reader takes it: its name ("csv"), its value as
// the bytes typed (empty for an option without one), the line it goes into,
// and the system's folders for a path to be looked at.
struct Given {
    const char* name;
    std::string value;
    CommandLine& line;
    VolumeSource& volumes;
};

// Reads an option's value into the line; its usage error, or "" where the
// value is right.
using ReadValue = std::string (*)(const Given& given);

// An option: what --help says of it, what it goes with, what it excludes, and
// how its value is read. An option used where it does not fit, or beside one
// it excludes, is a usage error with the text given here.
struct Option {
    // Its names as --help lists them: a letter first where it has a short
    // one, then the long one ("disk" for --disk), by which it is known here.
    std::vector<const char*> names = {};
    // The name of its value in --help ("DIR"); empty for an option without one.
    const char* value = "";
    std::string help = {};
    // The mode it runs the program in; the modes go one at a time.
    std::optional<ProgramMode> mode = std::nullopt;
    // The modes it goes with, and another option it needs beside it.
    Modes modes = AnyMode;
    const char* needs = nullptr;
    const char* misfit = nullptr;
    // The options it does not go with.
    std::vector<const char*> excludes = {};
    const char* excluded = nullptr;
    // Reads its value; nothing for --help and --version, which are answered
    // before the rest is looked at.
    ReadValue read = nullptr;
};

// The value kept as typed, byte for byte: a path is written and a market
// name matched as the bytes the command line holds.
template <auto Field>
std::string Keep(const Given& given)
{
    given.line.*Field = given.value;
    return std::string();
}

template <auto Field>
std::string Set(const Given& given)
{
    given.line.*Field = true;
    return std::string();
}

// A file to write, "-" for standard output.
template <auto Field>
std::string KeepFileName(const Given& given)
{
    if (given.value.empty())
        return std::string("--") + given.name + " needs a file name";
    return Keep<Field>(given);
}

// A whole number from 0 up, or nothing.
std::optional<int> WholeNumber(const std::string& value)
{
    bool ok = false;
    const int number = ArgumentText(value).toInt(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    return number;
}

std::string ReadDisk(const Given& given)
{
    if (given.value.empty())
        return "--disk needs a directory";
    return Keep<&CommandLine::disk>(given);
}

std::string ReadMedia(const Given& given)
{
    const std::string real = given.volumes.canonicalFolder(given.value);
    if (given.value.empty() || real.empty())
        return "--media needs an existing directory";
    given.line.media = real;
    return std::string();
}

std::string ReadFirm(const Given& given)
{
    const std::optional<int> firm = WholeNumber(given.value);
    if (!firm || *firm < 1 || *firm > MaxFirms)
        return "--reissue needs a firm number from 1 to " + std::to_string(MaxFirms);
    given.line.firm = *firm;
    return std::string();
}

std::string ReadRound(const Given& given)
{
    given.line.round = WholeNumber(given.value);
    if (!given.line.round)
        return "--round needs a whole number from 0 up";
    return std::string();
}

// A --folders DIR that cannot be drive a:.
std::string ReadFolders(const Given& given)
{
    const std::string& folder = given.value;
    if (folder.empty())
        return "--folders needs a directory";
    given.line.folders = folder;
    switch (given.volumes.folderProblem(folder)) {
    case 0:
        return std::string();
    case ENOENT:
        return "--folders: " + folder + " does not exist";
    case ENOTDIR:
        return "--folders: " + folder + " is not a directory";
    case EACCES:
    case EPERM:
        // Its names need not be read: only its firms' folders be reached.
        return "--folders: " + folder + " cannot be passed through";
    default:
        return "--folders: " + folder + " cannot be read";
    }
}

std::string ReadChart(const Given& given)
{
    given.line.chart = FigureOfOptionWord(given.value);
    if (!given.line.chart)
        return "--chart needs " + FigureOptionWords();
    return std::string();
}

std::string ReadFolderName(const Given& given)
{
    given.line.folderName = given.value;
    return FirmFolderName(given.value, 1).refusal;
}

const char* const DrivesExcluded = "--folders, --disk and --media exclude each other";
const char* const ModesOneAtATime = "--results, --reissue, --replay and --finish go one at a time";
const char* const MarketOrRoundMisfit =
    "--market does not go with --replay, and --round goes with --reissue or --results";
const char* const FilesMisfit = "--csv and --pdf go with --results";

// The options, as --help lists them. An option more is a row here, with the
// field of CommandLine its reader fills.
const std::vector<Option>& Options()
{
    static const std::vector<Option> options = {
        {.names = {"h", "help"}, .help = "Shows this help and exits."},
        {.names = {"v", "version"}, .help = "Shows the version and exits."},
        {.names = {"console"},
         .help = "Runs in text mode instead of the window (the default when there is no display).",
         .read = Set<&CommandLine::console>},
        {.names = {"disk"},
         .value = "DIR",
         .help = "A fixed directory that stands for drive A: for the whole run (default: the removable disk, such "
                 "as a USB stick, that is in the computer at each file statement).",
         .excludes = {"media"},
         .excluded = "--disk and --media exclude each other",
         .read = ReadDisk},
        {.names = {"media"},
         .value = "DIR",
         .help = "Counts every file system mounted on a folder below DIR as a removable disk, and no other "
                 "(default: the writable disks the system reports as removable or on USB or MMC).",
         .read = ReadMedia},
        {.names = {"platform"},
         .value = "NAME",
         .help = "The Qt platform plugin for the window, as for any Qt program.",
         .read = Keep<&CommandLine::platform>},
        {.names = {"results"},
         .help = "Opens the results window of the instructor's record (with --console or no display: prints the "
                 "league table of the market's last round).",
         .mode = ProgramMode::Results},
        {.names = {"csv"},
         .value = "FILE",
         .help = "With --results: writes the market's figures from its initialization through the round (see "
                 "--round) to FILE as CSV, a row per firm and round, and opens no window; - for standard output.",
         .modes = In(ProgramMode::Results),
         .misfit = FilesMisfit,
         .read = KeepFileName<&CommandLine::csv>},
        {.names = {"pdf"},
         .value = "FILE",
         .help = "With --results: writes the round's results to FILE as PDF: the league page, then a page per "
                 "firm; opens no window; - for standard output (a pipe or a file, not a terminal).",
         .modes = In(ProgramMode::Results),
         .misfit = FilesMisfit,
         .read = KeepFileName<&CommandLine::pdf>},
        {.names = {"chart"},
         .value = "FIGURE",
         .help = "With --pdf: the figure the PDF's charts show, " + FigureOptionWords() +
                 " (default: profit), as the window's \"Chart:\" chooses it.",
         .needs = "pdf",
         .misfit = "--chart goes with --pdf",
         .read = ReadChart},
        // The view is a window of its own: it writes no file and has no text form.
        {.names = {"show"},
         .help = "With --results: shows the round (see --round) full screen to the class, as the window's \"Show "
                 "to the class\", without the window; Escape ends the program.",
         .modes = In(ProgramMode::Results),
         .misfit = "--show goes with --results",
         .excludes = {"csv", "pdf", "console"},
         .excluded = "--show does not go with --csv, --pdf or --console",
         .read = Set<&CommandLine::show>},
        {.names = {"reissue"},
         .value = "FIRM",
         .help = "Replaces the lost stick of firm FIRM: writes its firmfile, its latest result file and, for firm "
                 "1, the parameters to drive A:, asking before it writes over other results (with --round: that "
                 "command's files of the firm).",
         .mode = ProgramMode::Reissue,
         .read = ReadFirm},
        {.names = {"finish"},
         .help = "Finishes the market's last round where it stopped after its decisions were drawn: writes the "
                 "result files its firms did not get, the same bytes the whole round would have written.",
         .mode = ProgramMode::Finish},
        // Without a mode, --market names the market the commands play where
        // markets of the record share its name.
        {.names = {"market"},
         .value = "NAME",
         .help = "The recorded market, by its name or its folder's name, for --reissue, --results, --finish and "
                 "the rounds, where markets share a name (default: the market in play).",
         .modes = AllBut(ProgramMode::Replay),
         .misfit = MarketOrRoundMisfit,
         .read = Keep<&CommandLine::market>},
        {.names = {"round"},
         .value = "N",
         .help = "With --reissue or --results: the market's round N (0 for its initialization; default: the "
                 "last); with --csv, the last round written.",
         .modes = In(ProgramMode::Results) | In(ProgramMode::Reissue),
         .misfit = MarketOrRoundMisfit,
         .read = ReadRound},
        // A replay must never overwrite the disk folder of the class by default.
        {.names = {"replay"},
         .value = "FOLDER",
         .help = "Plays the recorded round in FOLDER again from its seeds, writes its result files to the --disk "
                 "folder and compares them with the record.",
         .mode = ProgramMode::Replay,
         .needs = "disk",
         .misfit = "--replay needs --disk DIR",
         .read = Keep<&CommandLine::replayFolder>},
        {.names = {"force"},
         .help = "With --replay: writes over result files of the --disk folder that changed after the round "
                 "replayed (without it, such a folder is refused).",
         .modes = In(ProgramMode::Replay),
         .misfit = "--force goes with --replay",
         .read = Set<&CommandLine::force>},
        {.names = {"folders"},
         .value = "DIR",
         .help = "Each firm's disk is a folder of its own in DIR, such as a shared network or cloud folder: drive "
                 "A: of firm N is DIR/firmN (see --folder-name), and the parameters go to firm 1's. Initialize "
                 "makes the folders that are missing; a round needs them.",
         .excludes = {"disk", "media"},
         .excluded = DrivesExcluded,
         .read = ReadFolders},
        {.names = {"folder-name"},
         .value = "PATTERN",
         .help = "With --folders: the name of each firm's folder, {N} standing for the firm's number (default: "
                 "firm{N}; e.g. group{N}, \"Team {N}\").",
         .needs = "folders",
         .misfit = "--folder-name goes with --folders",
         .read = ReadFolderName},
    };
    return options;
}

QCommandLineOption ParserOption(const Option& option)
{
    QStringList names;
    for (const char* name : option.names)
        names << FormedText(name);
    return QCommandLineOption(names, FormedText(option.help), FormedText(option.value));
}

// Whether the folder is the other one or lies inside it, by their real paths.
bool Inside(VolumeSource& volumes, const std::string& folder, const std::string& other)
{
    const std::string real = volumes.canonicalFolder(folder);
    const std::string container = volumes.canonicalFolder(other);
    // An empty real path means that the folder could not be resolved, and such a folder counts as
    // not inside.
    if (real.empty() || container.empty())
        return false;
    // The slash makes the match end at a whole folder name: "/data/record-old" is not inside
    // "/data/record", though its text starts the same way. The root already ends in a slash, and
    // adding another would match no real path.
    return real == container || real.starts_with(container == "/" ? container : container + "/");
}

bool IsGiven(const QCommandLineParser& parser, const char* name)
{
    return parser.isSet(FormedText(name));
}

// An option beside one it excludes. The option that excludes more is
// looked at first, so that a line that breaks two rules is told the one
// that names them all.
std::string ExclusionProblem(const QCommandLineParser& parser)
{
    std::vector<const Option*> excluding;
    for (const Option& option : Options()) {
        if (!option.excludes.empty())
            excluding.push_back(&option);
    }
    std::stable_sort(excluding.begin(), excluding.end(),
                     [](const Option* a, const Option* b) { return a->excludes.size() > b->excludes.size(); });
    const auto given = [&](const char* name) { return IsGiven(parser, name); };
    for (const Option* option : excluding) {
        if (given(option->names.back()) && std::any_of(option->excludes.begin(), option->excludes.end(), given))
            return option->excluded;
    }
    return std::string();
}

// The mode of the options that choose one, one at a time.
std::string ModeProblem(const QCommandLineParser& parser, CommandLine& line)
{
    int modes = 0;
    for (const Option& option : Options()) {
        if (option.mode && IsGiven(parser, option.names.back())) {
            line.mode = *option.mode;
            ++modes;
        }
    }
    return modes > 1 ? std::string(ModesOneAtATime) : std::string();
}

// An option outside the modes it goes with, or without the one it needs.
std::string MisfitProblem(const QCommandLineParser& parser, const CommandLine& line)
{
    for (const Option& option : Options()) {
        const bool outOfMode = (option.modes & In(line.mode)) == 0;
        const bool alone = option.needs && !IsGiven(parser, option.needs);
        if (IsGiven(parser, option.names.back()) && (outOfMode || alone))
            return option.misfit;
    }
    return std::string();
}

// Each value read into the line, in the order of the table.
std::string ValueProblem(const QCommandLineParser& parser, CommandLine& line, VolumeSource& volumes)
{
    for (const Option& option : Options()) {
        const char* name = option.names.back();
        if (!option.read || !IsGiven(parser, name))
            continue;
        std::string problem = option.read(Given{name, ArgumentBytes(parser.value(FormedText(name))), line, volumes});
        if (!problem.empty())
            return problem;
    }
    return std::string();
}

// The checks of a line the parser took, in turn: what excludes what, the
// modes, what goes with what, then each value. The usage error's text, or "".
std::string Check(const QCommandLineParser& parser, CommandLine& line, VolumeSource& volumes)
{
    std::string problem = ExclusionProblem(parser);
    if (problem.empty())
        problem = ModeProblem(parser, line);
    if (problem.empty())
        problem = MisfitProblem(parser, line);
    if (problem.empty())
        problem = ValueProblem(parser, line, volumes);
    return problem;
}

CommandLineExit UsageError(const std::string& program, const std::string& text)
{
    // The first text of a CommandLineExit holds what was asked for, such as the help, and the
    // second the error, so this one leaves the first empty.
    return CommandLineExit{std::string(), program + ": " + text + "\n", UsageStatus};
}

} // namespace

std::variant<CommandLine, CommandLineExit> ReadCommandLine(int argc, char** argv, VolumeSource& volumes,
                                                           const std::string& recordRoot, TerminalCharset charset)
{
    // The parser takes texts; each argument goes in and comes out as its bytes.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentText(argv[i]);
    CommandLine line;
    // The name the program was started under is only ever printed.
    const std::string name =
        arguments.isEmpty() ? std::string() : ArgumentBytes(ExecutableName(arguments.constFirst()));
    line.program = TerminalText(name.empty() ? FallbackName : name, charset);
    // Every usage error names what was typed: escaped for the terminal.
    const auto usage = [&](const std::string& text) { return UsageError(line.program, TerminalText(text, charset)); };

    QCommandLineParser parser;
    // Qt's own "-platform NAME" has a single dash; it must not read as -p -l ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("The instructor's tool of the hotel business game: it initializes a market and\n"
                       "plays its rounds, exchanging text files with the students' disks."));
    for (const Option& option : Options())
        parser.addOption(ParserOption(option));

    if (!parser.parse(arguments)) {
        return CommandLineExit{std::string(),
                               line.program + ": " + TerminalText(ArgumentBytes(parser.errorText()), charset) +
                                   "\nTry '" + line.program + " --help'.\n",
                               UsageStatus};
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // With no application object the parser cannot know the program's name;
        // it goes in as an argument does, so that its bytes come back as typed.
        const std::string text =
            ArgumentBytes(parser.helpText().replace(QStringLiteral("<executable_name>"), ArgumentText(line.program)));
        return CommandLineExit{text, std::string(), 0};
    }
    if (parser.isSet(QStringLiteral("version")))
        return CommandLineExit{"hotelsim " HOTELSIM_VERSION "\n", std::string(), 0};
    if (!parser.positionalArguments().isEmpty())
        return usage("unexpected argument '" + ArgumentBytes(parser.positionalArguments().constFirst()) + "'");
    if (const std::string problem = Check(parser, line, volumes); !problem.empty())
        return usage(problem);

    // What only the whole line can tell.
    if (line.csv == StandardOutputName && line.pdf == StandardOutputName)
        return usage("--csv - and --pdf - cannot both write to standard output");
    // Written into the record, the replay's files would stand in for the
    // copies it compares with, and --reissue would hand them out.
    if (line.mode == ProgramMode::Replay &&
        (Inside(volumes, *line.disk, recordRoot) || Inside(volumes, *line.disk, line.replayFolder)))
        return usage("--replay needs a --disk folder outside the instructor's record and the replayed folder");
    return line;
}

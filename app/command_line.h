// The command line read into one plain value: the mode the program runs in
// and everything that mode needs, or, where the program is only to print
// something (the help, the version, a usage error), that text and the exit
// status. It checks the options against each other; it opens no window,
// touches no disk and reads nothing but the real paths of the folders named.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/charts/chart_figure.h"
#include "game/files/firm_folder_name.h"
#include "game/outside_text.h"

class VolumeSource;

// What the program does after the command line.
enum class ProgramMode {
    Commands, // the three commands, in the window or in text mode
    Results,  // --results
    Reissue,  // --reissue FIRM
    Replay,   // --replay FOLDER
    Finish,   // --finish
};

struct CommandLine {
    ProgramMode mode = ProgramMode::Commands;
    // The name the program was started under, ready to be printed.
    std::string program;
    bool console = false;              // --console
    std::string platform;              // -platform NAME, the bytes as typed; empty where not given
    std::optional<std::string> disk;   // --disk DIR, the bytes as typed
    std::optional<std::string> media;  // --media DIR, as its real path
    std::optional<std::string> market; // --market NAME, the bytes as typed
    std::optional<int> round;          // --round N
    int firm = 0;                      // --reissue FIRM
    std::string replayFolder;          // --replay FOLDER, the bytes as typed
    bool force = false;                // --force, with --replay
    // --folders DIR, the bytes as typed, and the name of each firm's folder
    // in it (--folder-name PATTERN, the bytes as typed).
    std::optional<std::string> folders;
    std::string folderName = DefaultFolderNamePattern;
    std::optional<std::string> csv;   // --csv FILE, the bytes as typed; "-" for standard output
    std::optional<std::string> pdf;   // --pdf FILE, the bytes as typed; "-" for standard output
    std::optional<ChartFigure> chart; // --chart FIGURE, with --pdf
    bool show = false;                // --show: the projector view alone
};

// The program prints this and ends with the status, instead of running.
struct CommandLineExit {
    std::string out;
    std::string err;
    int status = 0;
};

// The name of a file to be written that stands for standard output.
inline constexpr const char* StandardOutputName = "-";

// The exit status of a command line that cannot be obeyed.
inline constexpr int UsageStatus = 2;

// Reads argv, each argument as its bytes. volumes gives the real paths of
// the folders named (--media, and for --replay whether --disk lies inside
// recordRoot or the replayed folder); charset is the terminal's, for what
// is printed.
std::variant<CommandLine, CommandLineExit> ReadCommandLine(int argc, char** argv, VolumeSource& volumes,
                                                           const std::string& recordRoot, TerminalCharset charset);

// The process: reads the command line, then runs either the main window or
// the text mode over the one game state, which it owns with the file system
// and the random generator. --help and --version are answered before any
// window system is touched, so they work with no display.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/command_runner.h"
#include "game/drives/drive.h"
#include "game/files/posix_file_system.h"
#include "game/files/system_volumes.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "record/disks/record_market_book.h"
#include "record/recording/command_recorder.h"
#include "record/recording/recording_file_system.h"
#include "record/recording/seed_log_random.h"
#include "round/clock_random.h"

class MarketRecord;
class Operator;
class QApplication;
class ResultsWindow;
struct CommandLine;

class Application {
public:
    // argc and argv must outlive the application, as Qt requires.
    Application(int& argc, char** argv);

    // Runs to the end and returns the process's exit status.
    int run();

private:
    // Drive a: as the command line has it: the --disk folder, each firm's
    // --folders folder, or the stick.
    void useDrive(const CommandLine& line);
    int runWindow();
    int runConsole();
    // Runs a record mode that writes to drive a: with the text mode's operator,
    // so that it can wait for a stick; prints its failure, and returns it.
    std::optional<CommandError> runOnStick(const std::function<void(const MarketRecord&, Operator&)>& mode);
    // The record's own modes: --reissue, --replay, --finish and --results.
    int runReissue(const CommandLine& line);
    int runReplay(const CommandLine& line);
    int runFinish(const CommandLine& line);
    int runResults(const CommandLine& line);
    // --results with --csv or --pdf: the files, without a window.
    int runResultFiles(const CommandLine& line);
    // --results --show: the projector view of the market's round alone, until
    // it is closed; the window gives it its pages and is never shown.
    int showToClass(QApplication& application, ResultsWindow& window, const MarketRecord& record,
                    const std::optional<std::string>& market, std::optional<int> round);
    // Writes a file's bytes for --csv - or --pdf - to standard output, after
    // what was printed before; throws CommandFailure where it cannot.
    void writeStandardOutput(const std::string& bytes, const std::string& what);

    int& argc_;
    char** argv_;
    // What the terminal takes, as the locale says, for every line printed.
    TerminalCharset charset_;
    PosixFileSystem fileSystem_;
    // Between the game and the disks, so the record sees every byte written.
    RecordingFileSystem recordingSystem_;
    SystemVolumes volumes_;
    // Drive a:: a fixed folder (--disk), each firm's folder (--folders) or
    // the removable disk (the default).
    std::unique_ptr<Drive> drive_;
    GameState state_;
    ClockRandom random_;
    SeedLogRandom recordRandom_;
    // The instructor's record, once its folder is known, and what the
    // commands ask of it.
    std::optional<CommandRecorder> recorder_;
    std::optional<RecordMarketBook> marketBook_;
};

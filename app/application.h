// The process: reads the command line, then runs either the main window or
// the text mode over the one game state, which it owns with the file system
// and the random generator. --help and --version are answered before any
// window system is touched, so they work with no display.
#pragma once

#include <optional>

#include "game/files/fixed_folder_drive.h"
#include "game/files/posix_file_system.h"
#include "game/files/system_volumes.h"
#include "game/removable_drive.h"
#include "game/state.h"
#include "round/clock_random.h"

class Application {
public:
    // argc and argv must outlive the application, as Qt requires.
    Application(int& argc, char** argv);

    // Runs to the end and returns the process's exit status.
    int run();

private:
    int runWindow();
    int runConsole();

    int& argc_;
    char** argv_;
    PosixFileSystem fileSystem_;
    SystemVolumes volumes_;
    // Drive a:: a fixed folder (--disk) or the removable disk (the default).
    std::optional<FixedFolderDrive> fixedDrive_;
    std::optional<RemovableDrive> removableDrive_;
    GameState state_;
    ClockRandom random_;
};

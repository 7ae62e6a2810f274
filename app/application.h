// The process: reads the command line, then runs either the main window or
// the text mode over the one game state, which it owns with the file system
// and the random generator. --help and --version are answered before any
// window system is touched, so they work with no display.
#pragma once

#include "game/files/posix_file_system.h"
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
    GameState state_;
    ClockRandom random_;
};

// A market played with the instructor's record on, for the record's tests:
// "Initialize" and rounds run on the real file system in a scratch folder
// (which is also the working directory, for the balance file), with the
// disk in "disk" and the record in "record". Every notice is dismissed.
#pragma once

#include <functional>
#include <string>

#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/recording/command_recorder.h"
#include "record/recording/recording_file_system.h"
#include "record/recording/seed_log_random.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/scripted_operator.h"
#include "tests/support/working_directory_guard.h"

class RecordedMarket {
public:
    RecordedMarket();

    // Each runs the command as the program does; it returns "" when the
    // command and its record went well, else what failed.
    std::string initialize(const std::string& name, int firms);
    std::string playRound();
    // "Initialize", then that many rounds; "" when all went well, else what
    // failed first.
    std::string play(const std::string& name, int firms, int rounds);

    // The folder of the newest market in the record ("" when there is none),
    // and of its command number n ("" when there is none).
    std::string marketFolder() const;
    std::string commandFolder(int number) const;
    // The record as the program reads it.
    MarketRecord record() { return MarketRecord(posix, root); }

    ScratchDirectory scratch;
    WorkingDirectoryGuard workingDirectory{scratch.path()};
    std::string disk = scratch.makeDirectory("disk");
    std::string root = scratch.file("record");
    PosixFileSystem posix;
    RecordingFileSystem files{posix};
    GameState state{files, disk};
    SeedLogRandom random;
    CommandRecorder recorder{files, random, posix, root};
    ScriptedOperator op;
};

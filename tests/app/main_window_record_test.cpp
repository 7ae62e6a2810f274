// The window with the instructor's record: a record that cannot be written is
// told once, after the command's own boxes, its error box included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/main_window.h"
#include "app/window/qt_operator.h"
#include "game/files/posix_file_system.h"
#include "game/state.h"
#include "record/command_recorder.h"
#include "tests/app/main_window_probe.h"
#include "tests/app/modal_script.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(MainWindowRecord, TellsWhatWasNotKeptAfterTheErrorBox)
{
    ScratchDirectory scratch;
    WriteFileBytes(scratch.file("plain"), "");
    const std::string root = scratch.file("plain") + "/record";
    PosixFileSystem posix;
    RecordingFileSystem files(posix);
    GameState state(files, scratch.file("A"));
    SeedLogRandom random;
    CommandRecorder recorder(files, random, posix, root);
    QtOperator op(QStringLiteral("hotelsim"));
    TForm1 form(state, op, random, nullptr, &recorder);

    // The disk's folder is missing, so the parameters file, the first file
    // the command tries to write, fails.
    std::vector<std::string> seen;
    ModalScript script({NoteAndOk(seen), NoteAndAnswer(seen, QStringLiteral("bay")),
                        NoteAndAnswer(seen, QStringLiteral("1")), NoteAndOk(seen), NoteAndOk(seen), NoteAndOk(seen)});
    Watchdog watchdog;
    PartsOf(form).Button1->click();

    EXPECT_EQ(seen, (std::vector<std::string>{
                        "notice [hotelsim] initialize the game",
                        "input [what market do you want to initialize?] name [market]",
                        "input [how many firms are there in this market?] number [number]",
                        "notice [hotelsim] please insert a disk with enough space",
                        "error [hotelsim] Invalid filename.",
                        "notice [hotelsim] This initialization was not kept in the instructor's record: cannot make "
                        "the folder " +
                            root + " (Not a directory).",
                    }));
    EXPECT_EQ(script.stepsTaken(), 6u);
}

} // namespace

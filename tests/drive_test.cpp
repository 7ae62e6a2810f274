// Drive a: where one folder holds the whole market: the disk directory a bare
// game state has until another drive is used, and the fixed folder of --disk;
// both answer as their folder and check nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/drive_session.h"
#include "game/drives/drive.h"
#include "game/drives/fixed_folder_drive.h"
#include "game/files/memory_file_system.h"
#include "game/firm_file.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scripted_operator.h"

namespace {

// A form of a folder that names it otherwise, as the window names it whole:
// the line reads the folder it names.
std::string Dotted(const std::string& folder)
{
    return "./" + folder;
}

TEST(OneFolderDrive, AnswersAsItsFolderAndChecksNothing)
{
    MemoryFileSystem memory;
    memory.addDirectory("disk");
    memory.setFile("disk/firmfile", "Seaside31");
    GameState state(memory, "disk");
    FakeVolumes volumes;
    FixedFolderDrive fixed(volumes, "disk");
    struct Case {
        const char* name;
        Drive& drive;
    };
    const Case cases[] = {{"a bare state's", state.drive()}, {"--disk", fixed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.useDrive(c.drive);
        EXPECT_FALSE(c.drive.checksFirmFiles());
        EXPECT_FALSE(c.drive.waitsForDisks());
        EXPECT_EQ(c.drive.diskName(), Isolated("disk"));
        EXPECT_EQ(c.drive.diskFolders(), std::vector<std::string>{"disk"});
        EXPECT_EQ(c.drive.statusLine(memory, {}, Dotted), "drive a: ./disk, firm 1 of Seaside");
        EXPECT_EQ(c.drive.statusLine(memory, {}, {}), "drive a: disk, firm 1 of Seaside");
        // A firm file of another firm is no wrong disk: nothing waits or asks.
        ScriptedOperator op;
        DriveSession session(state, op);
        session.expectFirm(2);
        session.requireFirmDisk([](const std::string& firmFile) { return ParseFirmFile(firmFile); },
                                WrongDiskUse::Asked, "Seaside");
        EXPECT_TRUE(op.events.empty());
    }
}

TEST(GameStateDrive, TheDiskDirectoryIsDriveAUntilAnotherIsUsedAndAgainAfter)
{
    MemoryFileSystem memory;
    GameState state(memory, "disk");
    Drive& own = state.drive();
    EXPECT_EQ(state.files.diskLocator(), &own);
    EXPECT_EQ(state.files.resolve("a:firmfile"), "disk/firmfile");
    // The layer's directory as it is at each statement.
    state.files.setDiskDirectory("other");
    EXPECT_EQ(state.files.resolve("a:firmfile"), "other/firmfile");
    EXPECT_EQ(own.diskName(), Isolated("other"));

    FakeVolumes volumes;
    FixedFolderDrive fixed(volumes, "stick");
    state.useDrive(fixed);
    EXPECT_EQ(&state.drive(), &fixed);
    EXPECT_EQ(state.files.resolve("a:firmfile"), "stick/firmfile");
    state.useDiskDirectory();
    EXPECT_EQ(&state.drive(), &own);
    EXPECT_EQ(state.files.resolve("a:firmfile"), "other/firmfile");
}

} // namespace

// What drive a: holds now, as the main window says it: the sticks in the
// mount table with the firm each firm file names, or the fixed folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

#include "game/drives/drive_status.h"
#include "game/drives/folder_drive.h"
#include "game/files/memory_file_system.h"
#include "game/files/posix_file_system.h"
#include "game/outside_text.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scratch_directory.h"

namespace {

// The sticks are scratch folders plugged into a fake mount table and read through the real file
// system. One stick gives a short line; several give a count and then each stick's firm in
// brackets.
TEST(DriveStatus, NamesTheSticksAndTheirFirms)
{
    ScratchDirectory scratch;
    PosixFileSystem posix;
    FakeVolumes volumes;
    const std::string first = scratch.makeDirectory("FIRM1");
    const std::string second = scratch.makeDirectory("FIRM2");
    const std::string fresh = scratch.makeDirectory("NEW");
    // A firm file holds the market's name, the number of firms and the firm's own number, run
    // together: Seaside31 is firm 1 of a market of three.
    WriteFileBytes(first + "/firmfile", "Seaside31");
    WriteFileBytes(second + "/firmfile", "Seaside32");
    // A FIFO with no writer blocks a plain open for reading, so the status must be found without
    // waiting on it.
    ASSERT_EQ(::mkfifo((fresh + "/firmfile").c_str(), 0644), 0);

    struct Case {
        const char* what;
        std::vector<std::string> plugged;
        std::string line;
    };
    const Case cases[] = {
        {"no stick", {}, "drive a: no stick"},
        {"the stick of firm 2", {second}, "drive a: FIRM2, firm 2 of Seaside"},
        {"a stick whose firm file is a FIFO", {fresh}, "drive a: NEW, no firm file"},
        {"three sticks",
         {first, second, fresh},
         "drive a: 3 sticks: FIRM1 (firm 1 of Seaside), FIRM2 (firm 2 of Seaside), NEW (no firm file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fake table is shared by the cases, so sticks left from the case before would be
        // listed too.
        volumes.volumes.clear();
        for (const std::string& folder : c.plugged)
            volumes.plug(folder, folder.substr(folder.rfind('/') + 1));
        EXPECT_EQ(SticksStatusLine(volumes, posix, std::string()), c.line);
    }
    // A fixed folder has no label: the line gives its whole path, and the firm still comes from
    // the firm file.
    EXPECT_EQ(FixedFolderStatusLine(posix, first), "drive a: " + first + ", firm 1 of Seaside");
}

// Hebrew "shalom": a market name written right to left.
const std::string Shalom = "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";

// Firm 1's folder decides the line first: if it is missing, is no folder or holds no firm file of
// firm 1, only that is told. Otherwise the line names the range of groups and then those that are
// missing.
TEST(DriveStatus, SaysWhatTheFirmsFoldersHold)
{
    struct Case {
        const char* what;
        std::function<void(MemoryFileSystem&)> prepare;
        std::string line;
    };
    // The count stands before the firm's number, so with ten firms group10 gets Seaside1010 and
    // group1 gets Seaside101.
    const auto firms = [](MemoryFileSystem& memory, int count, const std::string& market) {
        for (int firm = 1; firm <= count; ++firm) {
            memory.addDirectory("class/group" + std::to_string(firm));
            memory.setFile("class/group" + std::to_string(firm) + "/firmfile",
                           market + std::to_string(count) + std::to_string(firm));
        }
    };
    const Case cases[] = {
        {"no folder yet", [](MemoryFileSystem&) {}, "drive a: group1 missing (folders in /srv/class)"},
        {"a file where firm 1's folder should be", [](MemoryFileSystem& memory) { memory.setFile("class/group1", ""); },
         "drive a: group1 is not a folder (folders in /srv/class)"},
        {"made by hand, not initialized", [](MemoryFileSystem& memory) { memory.addDirectory("class/group1"); },
         "drive a: group1 has no firm file (folders in /srv/class)"},
        {"a firm file of no market",
         [](MemoryFileSystem& memory) {
             memory.addDirectory("class/group1");
             memory.setFile("class/group1/firmfile", "bay");
         },
         "drive a: group1 holds a firm file of no market (folders in /srv/class)"},
        {"another firm's firm file",
         [](MemoryFileSystem& memory) {
             memory.addDirectory("class/group1");
             // Seaside103 is firm 3 of ten, which does not belong in the folder of firm 1.
             memory.setFile("class/group1/firmfile", "Seaside103");
         },
         "drive a: group1 holds firm 3 of Seaside (folders in /srv/class)"},
        {"one firm", [&](MemoryFileSystem& memory) { firms(memory, 1, "Seaside"); },
         "drive a: group1 of Seaside (folders in /srv/class)"},
        {"ten firms", [&](MemoryFileSystem& memory) { firms(memory, 10, "Seaside"); },
         "drive a: group1 to group10 of Seaside (folders in /srv/class)"},
        {"one missing",
         [&](MemoryFileSystem& memory) {
             firms(memory, 10, "Seaside");
             memory.removeDirectory("class/group4");
         },
         "drive a: group1 to group10 of Seaside; group4 missing (folders in /srv/class)"},
        {"two missing",
         [&](MemoryFileSystem& memory) {
             firms(memory, 10, "Seaside");
             memory.removeDirectory("class/group4");
             // The range still ends at group10 although its folder is gone: the number of firms is
             // read from a firm file, not counted from the folders.
             memory.removeDirectory("class/group10");
         },
         "drive a: group1 to group10 of Seaside; group4 and group10 missing (folders in /srv/class)"},
        {"three missing",
         [&](MemoryFileSystem& memory) {
             firms(memory, 5, "Seaside");
             for (const char* folder : {"class/group2", "class/group3", "class/group5"})
                 memory.removeDirectory(folder);
         },
         "drive a: group1 to group5 of Seaside; group2, group3 and group5 missing (folders in /srv/class)"},
        {"a market of a right-to-left name, isolated on its own",
         [&](MemoryFileSystem& memory) { firms(memory, 2, Shalom); },
         "drive a: group1 to group2 of " + Isolated(Shalom) + " (folders in /srv/class)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem memory;
        memory.addDirectory("class");
        c.prepare(memory);
        const FolderDrive drive(memory, "class", "group{N}");
        // Copied after the case is prepared and the drive is built, so a difference below can come
        // only from the status line.
        const std::map<std::string, std::string> before = memory.files;
        const std::set<std::string> folders = memory.directories;
        // The drive reads the folder class, while /srv/class is only the name shown in the line.
        EXPECT_EQ(FolderDriveStatusLine(memory, drive, "/srv/class"), c.line);
        // It only looks.
        EXPECT_EQ(memory.files, before);
        EXPECT_EQ(memory.directories, folders);
        EXPECT_EQ(memory.openDescriptors(), 0);
    }
}

// Firm 1's folder as a round finds it, below the class's folder with no link
// followed: a link in its place, wherever it leads, is said to be one.
TEST(DriveStatus, SaysWhatStandsInPlaceOfFirm1sFolder)
{
    ScratchDirectory scratch;
    PosixFileSystem posix;
    const std::string root = scratch.makeDirectory("class");
    const std::string elsewhere = scratch.makeDirectory("elsewhere");
    // A valid firm file of firm 1 of two: if the link were followed, the line would name the
    // market Seaside instead of the link.
    WriteFileBytes(elsewhere + "/firmfile", "Seaside21");
    struct Case {
        const char* what;
        // Returns nothing so that ASSERT_EQ can be used inside; a failure there leaves only this
        // function, not the test.
        std::function<void(const std::string& folder)> plant;
        std::string line;
    };
    const Case cases[] = {
        {"a link to a folder that holds a firm file",
         [&](const std::string& folder) { std::filesystem::create_directory_symlink(elsewhere, folder); },
         "drive a: group1 is a link, not a folder"},
        {"a link that leads nowhere",
         [&](const std::string& folder) { std::filesystem::create_directory_symlink(scratch.file("gone"), folder); },
         "drive a: group1 is a link that leads nowhere"},
        {"a FIFO", [](const std::string& folder) { ASSERT_EQ(::mkfifo(folder.c_str(), 0644), 0); },
         "drive a: group1 is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before planted, since a link or FIFO cannot be made over an
        // existing name. It removes a link itself, not the folder it leads to, and does nothing on
        // the first pass.
        std::filesystem::remove(root + "/group1");
        c.plant(root + "/group1");
        const FolderDrive drive(posix, root, "group{N}");
        EXPECT_EQ(FolderDriveStatusLine(posix, drive, "/srv/class"), c.line + " (folders in /srv/class)");
    }
}

} // namespace

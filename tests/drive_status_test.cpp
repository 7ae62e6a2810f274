// What drive a: holds now, as the main window says it: the sticks in the
// mount table with the firm each firm file names, or the fixed folder.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "game/drive_status.h"
#include "game/files/posix_file_system.h"
#include "tests/support/fake_volumes.h"
#include "tests/support/scratch_directory.h"

namespace {

TEST(DriveStatus, NamesTheSticksAndTheirFirms)
{
    ScratchDirectory scratch;
    PosixFileSystem posix;
    FakeVolumes volumes;
    const std::string first = scratch.makeDirectory("FIRM1");
    const std::string second = scratch.makeDirectory("FIRM2");
    const std::string fresh = scratch.makeDirectory("NEW");
    WriteFileBytes(first + "/firmfile", "Seaside31");
    WriteFileBytes(second + "/firmfile", "Seaside32");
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
        volumes.volumes.clear();
        for (const std::string& folder : c.plugged)
            volumes.plug(folder, folder.substr(folder.rfind('/') + 1));
        EXPECT_EQ(DriveStatusLine(volumes, posix, std::string(), std::nullopt), c.line);
    }
    EXPECT_EQ(DriveStatusLine(volumes, posix, std::string(), first), "drive a: " + first + ", firm 1 of Seaside");
}

} // namespace

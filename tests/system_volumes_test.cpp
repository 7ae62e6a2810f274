// The lines of the kernel's mount table as the real volume table reads them.
// The device facts come from sysfs and are left to the end-to-end test.
#include "game/files/system_volumes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

TEST(SystemVolumes, ReadsAMountTableLine)
{
    struct Case {
        const char* name;
        const char* line;
        const char* key;
        const char* folder;
        const char* source;
        const char* type;
        bool writable;
    };
    const Case cases[] = {
        {"a stick", "36 35 8:17 / /media/ann/STICK rw,nosuid,nodev,relatime shared:120 - vfat /dev/sdb1 rw,fmask=0022",
         "36 8:17 /dev/sdb1 /media/ann/STICK", "/media/ann/STICK", "/dev/sdb1", "vfat", true},
        {"blanks and a backslash in the folder", "40 35 8:33 / /media/ann/MY\\040STICK\\134x rw - exfat /dev/sdc1 rw",
         "40 8:33 /dev/sdc1 /media/ann/MY\\040STICK\\134x", "/media/ann/MY STICK\\x", "/dev/sdc1", "exfat", true},
        {"no optional fields, read-only mount", "41 35 8:49 / /mnt/ro ro,relatime - vfat /dev/sdd1 rw",
         "41 8:49 /dev/sdd1 /mnt/ro", "/mnt/ro", "/dev/sdd1", "vfat", false},
        {"read-only file system", "42 35 8:50 / /mnt/rofs rw master:1 shared:2 - ext4 /dev/sdd2 ro,errors=continue",
         "42 8:50 /dev/sdd2 /mnt/rofs", "/mnt/rofs", "/dev/sdd2", "ext4", false},
        {"FUSE naming its stick", "43 35 0:52 / /media/ann/NTFS rw,nosuid - fuseblk /dev/sde1 rw,user_id=0",
         "43 0:52 /dev/sde1 /media/ann/NTFS", "/media/ann/NTFS", "/dev/sde1", "fuseblk", true},
        {"a cut line", "44 35 8:1 / /mnt rw", "", "", "", "", false},
        {"no separator", "45 35 8:1 / /mnt rw shared:1 vfat /dev/sdf1 rw", "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MountedVolume volume = ParseMountInfoLine(c.line);
        EXPECT_EQ(volume.key, c.key);
        EXPECT_EQ(volume.folder, c.folder);
        EXPECT_EQ(volume.source, c.source);
        EXPECT_EQ(volume.type, c.type);
        EXPECT_EQ(volume.writable, c.writable);
    }
}

// Whatever the host (a container, or a chroot of a plain folder without a
// mount for /), the table it reads from /proc lists the mount of /proc itself.
TEST(SystemVolumes, FindsTheMountOfProcAndResolvesFolders)
{
    if (::access("/proc/self/mountinfo", R_OK) != 0)
        GTEST_SKIP() << "this host has no /proc/self/mountinfo (" << std::strerror(errno) << ")";
    SystemVolumes volumes;
    bool proc = false;
    for (const MountedVolume& volume : volumes.mountedVolumes())
        proc = proc || (volume.folder == "/proc" && volume.type == "proc");
    EXPECT_TRUE(proc);
    EXPECT_EQ(volumes.canonicalFolder("/proc/../proc/"), "/proc");
    EXPECT_EQ(volumes.canonicalFolder("/no/such/folder"), "");
}

} // namespace

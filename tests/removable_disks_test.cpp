// Which mounted volumes count as the students' disks, from a made-up mount
// table with made-up device facts.
#include "game/files/removable_disks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds one row of the mount table. An empty disk stands for a mount without a device and gives
// the source "none"; otherwise "sdb" gives "/dev/sdb1". The defaults describe a writable vfat
// volume without a label.
MountedVolume Volume(std::string folder, std::string disk, bool removableFlag, std::string bus, bool writable = true,
                     std::string type = "vfat", std::string label = "")
{
    MountedVolume volume;
    // The key and the source are built before folder and disk are moved from; moved up, those
    // moves would leave them with unspecified text.
    volume.key = "key " + folder;
    volume.folder = std::move(folder);
    volume.source = disk.empty() ? "none" : "/dev/" + disk + "1";
    volume.type = std::move(type);
    volume.label = std::move(label);
    volume.writable = writable;
    volume.disk = std::move(disk);
    volume.removableFlag = removableFlag;
    volume.bus = std::move(bus);
    return volume;
}

// Keeps the order of the disks, so comparing folders checks the order as well as the choice.
std::vector<std::string> Folders(const std::vector<RemovableDisk>& disks)
{
    std::vector<std::string> folders;
    for (const RemovableDisk& disk : disks)
        folders.push_back(disk.folder);
    return folders;
}

// The system's own disks, as every table below has them.
const std::vector<MountedVolume> SystemTable = {
    Volume("/", "nvme0n1", false, "", true, "ext4"), Volume("/boot/efi", "nvme0n1", false, "", true, "vfat"),
    Volume("/proc", "", false, "", true, "proc"),    Volume("/tmp", "", false, "", true, "tmpfs"),
    Volume("/data", "sda", false, "", true, "ext4"),
};

TEST(RemovableDisks, CountsWritableRemovableOrUsbOrMmcDisksButNeverTheSystemsOwn)
{
    struct Case {
        const char* name;
        MountedVolume volume;
        bool counts;
    };
    // A volume needs to be writable and to have the removable flag or sit on the usb or mmc bus;
    // the type does not matter, as fuseblk shows. The system disk loses even with the flag set:
    // nvme0n1 also carries "/" in the table.
    const Case cases[] = {
        {"a USB stick", Volume("/media/ann/STICK", "sdb", false, "usb"), true},
        {"an SD card on the MMC bus", Volume("/media/ann/CARD", "mmcblk0", false, "mmc"), true},
        {"a disk with the removable flag", Volume("/run/media/ann/ZIP", "sdc", true, ""), true},
        {"exFAT through FUSE on a USB stick", Volume("/media/ann/EXFAT", "sdd", false, "usb", true, "fuseblk"), true},
        {"a second fixed disk", Volume("/media/ann/BACKUP", "sde", false, ""), false},
        {"a read-only stick", Volume("/media/ann/LOCKED", "sdf", false, "usb", false), false},
        {"FUSE with no device", Volume("/media/ann/NET", "", false, "", true, "fuse.sshfs"), false},
        {"a second mount of the system disk", Volume("/media/ann/OS", "nvme0n1", true, ""), false},
        {"the root of a system started from a stick", Volume("/", "sdg", true, "usb"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own copy, so one volume is judged at a time. The exact result also
        // shows that no system mount counts, not even the writable /data on a fixed disk.
        std::vector<MountedVolume> table = SystemTable;
        table.push_back(c.volume);
        const std::vector<RemovableDisk> disks = RemovableDisks(table, "");
        EXPECT_EQ(Folders(disks), c.counts ? std::vector<std::string>{c.volume.folder} : std::vector<std::string>{});
    }
}

TEST(RemovableDisks, AUsbDiskThatHoldsTheSystemIsNotAStudentsDisk)
{
    // SystemTable is not used, because here "/" itself lies on sdb. That rules out DATA on the
    // same disk, though its own row looks just like the stick's.
    std::vector<MountedVolume> table = {Volume("/", "sdb", true, "usb", true, "ext4"),
                                        Volume("/media/ann/DATA", "sdb", true, "usb"),
                                        Volume("/media/ann/STICK", "sdc", true, "usb")};
    EXPECT_EQ(Folders(RemovableDisks(table, "")), std::vector<std::string>{"/media/ann/STICK"});
}

TEST(RemovableDisks, KeepsTheMountOrderAndNamesDisksWithoutALabelByTheirFolder)
{
    std::vector<MountedVolume> table = SystemTable;
    // B is mounted first although both its folder and its device sort after A's, so any sorting
    // would show.
    table.push_back(Volume("/media/ann/B", "sdc", false, "usb", true, "vfat", "FIRM 2"));
    table.push_back(Volume("/media/ann/A", "sdb", false, "usb"));
    const std::vector<RemovableDisk> disks = RemovableDisks(table, "");
    // Stops the test before an index could run past the end.
    ASSERT_EQ(disks.size(), 2u);
    EXPECT_EQ(disks[0].folder, "/media/ann/B");
    EXPECT_EQ(disks[0].label, "FIRM 2");
    EXPECT_EQ(disks[0].key, "key /media/ann/B");
    EXPECT_EQ(disks[1].label, "A");
}

TEST(RemovableDisks, OnlyTheLastMountOnAFolderCounts)
{
    std::vector<MountedVolume> table = SystemTable;
    table.push_back(Volume("/media/ann/STICK", "sdb", false, "usb", true, "vfat", "OLD"));
    table.push_back(Volume("/media/ann/OTHER", "sdc", false, "usb"));
    table.push_back(Volume("/media/ann/STICK", "sdd", false, "usb", true, "vfat", "NEW"));
    const std::vector<RemovableDisk> disks = RemovableDisks(table, "");
    // The mount on sdd hides the one on sdb. It keeps its own later place, so OTHER comes first;
    // reusing the hidden mount's place would put NEW first.
    ASSERT_EQ(disks.size(), 2u);
    EXPECT_EQ(disks[0].folder, "/media/ann/OTHER");
    EXPECT_EQ(disks[1].label, "NEW");
}

TEST(RemovableDisks, WithAMediaFolderEveryWritableMountBelowItCountsAndNothingElse)
{
    // A given media folder replaces the device rules: s1 has no device and s2 lies on the system
    // disk, yet both count, at any depth, while the USB stick elsewhere does not. The folder
    // itself, the read-only mount and sticksandstones, which only shares the leading letters, stay
    // out.
    const std::vector<MountedVolume> table = {
        Volume("/", "nvme0n1", false, "", true, "ext4"),
        Volume("/srv/sticks", "", false, "", true, "tmpfs"),
        Volume("/srv/sticks/s1", "", false, "", true, "tmpfs"),
        Volume("/srv/sticksandstones", "", false, "", true, "tmpfs"),
        Volume("/srv/sticks/deep/s2", "nvme0n1", false, "", true, "ext4"),
        Volume("/srv/sticks/locked", "", false, "", false, "tmpfs"),
        Volume("/media/ann/STICK", "sdb", true, "usb"),
    };
    EXPECT_EQ(Folders(RemovableDisks(table, "/srv/sticks")),
              (std::vector<std::string>{"/srv/sticks/s1", "/srv/sticks/deep/s2"}));
    // A slash at the end of the media folder must make no difference.
    EXPECT_EQ(Folders(RemovableDisks(table, "/srv/sticks/")),
              (std::vector<std::string>{"/srv/sticks/s1", "/srv/sticks/deep/s2"}));
}

} // namespace

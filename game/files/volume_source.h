// The seam between drive a: and the system's table of mounted file systems:
// each mounted volume with the facts about its device that decide whether it
// is a removable disk. SystemVolumes is the real one; the tests bring their
// own table. It decides nothing itself; RemovableDisks does that.
#pragma once

#include <string>
#include <vector>

struct MountedVolume {
    std::string key;            // tells one mounting from another, even in the same folder
    std::string folder;         // where it is mounted, as an absolute path
    std::string source;         // the device or other source the mount table names
    std::string type;           // the file system type: vfat, exfat, fuseblk, ext4, tmpfs...
    std::string label;          // the volume label, empty when it has none
    bool writable = false;      // mounted for reading and writing
    std::string disk;           // the whole disk the device belongs to ("sdb"), empty when none
    bool removableFlag = false; // the disk says it is removable
    std::string bus;            // "usb" or "mmc" where the disk sits on that bus, else empty
};

class VolumeSource {
public:
    virtual ~VolumeSource() = default;

    // Every mounted file system, in the order it was mounted.
    virtual std::vector<MountedVolume> mountedVolumes() = 0;

    // The absolute form of a folder with every link resolved, or empty when
    // there is no such folder.
    virtual std::string canonicalFolder(const std::string& path) = 0;
    // 0 when the path is a folder whose files can be reached (search
    // permission; its names need not be readable); otherwise the errno that
    // says why not: ENOENT, ENOTDIR for a file, EACCES, or a failed look at it.
    virtual int folderProblem(const std::string& path) = 0;
    // A descriptor that shows an exceptional condition (POLLPRI) each time a
    // file system is mounted or unmounted, as /proc/self/mountinfo does, so a
    // window can follow the table without a timer; -1 where there is none.
    // It stays the source's own.
    virtual int changeDescriptor() { return -1; }
};

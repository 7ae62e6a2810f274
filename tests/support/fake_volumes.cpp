/*
 * Appends to and erases from the volume list that the code under test reads through
 * mountedVolumes.
 */
#include "tests/support/fake_volumes.h"

#include <algorithm>

void FakeVolumes::plug(const std::string& folder, const std::string& label)
{
    // Goes up before use and does not go down in pull, so the first stick is "mount 1" on
    // /dev/sdb1, and one plugged in again gets a new key.
    ++mounts_;
    MountedVolume stick;
    stick.key = "mount " + std::to_string(mounts_);
    stick.folder = folder;
    stick.source = "/dev/sd" + std::string(1, static_cast<char>('a' + mounts_)) + "1";
    stick.type = "vfat";
    stick.label = label;
    stick.writable = true;
    stick.disk = "sd" + std::string(1, static_cast<char>('a' + mounts_));
    stick.bus = "usb";
    volumes.push_back(stick);
}

void FakeVolumes::pull(const std::string& folder)
{
    volumes.erase(std::remove_if(volumes.begin(), volumes.end(),
                                 [&](const MountedVolume& volume) { return volume.folder == folder; }),
                  volumes.end());
}

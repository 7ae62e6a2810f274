// The real volume table: /proc/self/mountinfo for the mounts, in the order
// they were made, and sysfs and /dev/disk/by-label for the facts about each
// device. It only reads; it mounts nothing and opens no volume's files.
#pragma once

#include "game/files/volume_source.h"

class SystemVolumes final : public VolumeSource {
public:
    SystemVolumes() = default;
    ~SystemVolumes() override;
    SystemVolumes(const SystemVolumes&) = delete;
    SystemVolumes& operator=(const SystemVolumes&) = delete;

    std::vector<MountedVolume> mountedVolumes() override;
    std::string canonicalFolder(const std::string& path) override;
    int folderProblem(const std::string& path) override;
    // /proc/self/mountinfo, opened once on the first call.
    int changeDescriptor() override;

private:
    int changes_ = -1;
};

// One line of /proc/self/mountinfo as a volume without its device facts, or a
// volume with an empty folder when the line cannot be read. The key is the
// mount number, the device number, the source and the folder as the table
// writes them; in the folder and the source, "\040" and the like are undone.
MountedVolume ParseMountInfoLine(const std::string& line);

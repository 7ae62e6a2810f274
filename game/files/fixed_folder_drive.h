// Drive a: as one fixed folder (--disk DIR) that may be a mount point: once
// the folder has been seen as a mount point, a file statement made while it
// is not one finds no disk, instead of writing into the bare folder on the
// local disk. It never waits and never looks for another disk.
#pragma once

#include "game/files/disk_locator.h"
#include "game/files/volume_source.h"

class FixedFolderDrive final : public DiskLocator {
public:
    // The source must outlive the drive.
    FixedFolderDrive(VolumeSource& volumes, std::string folder);

    std::optional<std::string> diskFolder() override;

private:
    VolumeSource* volumes_;
    std::string folder_;
    bool wasMountPoint_ = false;
};

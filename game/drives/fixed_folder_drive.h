// Drive a: as one fixed folder (--disk DIR) that may be a mount point: once
// the folder has been seen as a mount point, a file statement made while it
// is not one finds no disk, instead of writing into the bare folder on the
// local disk. It never waits, never looks for another disk and checks no
// firm file: the folder holds the whole market.
#pragma once

#include <string>
#include <vector>

#include "game/drives/drive.h"
#include "game/files/volume_source.h"

class FixedFolderDrive final : public Drive {
public:
    // The source must outlive the drive.
    FixedFolderDrive(VolumeSource& volumes, std::string folder);

    std::optional<std::string> diskFolder() override;

    // The folder, put in as a text names it.
    std::string diskName() const override;
    std::vector<std::string> diskFolders() override { return {folder_}; }
    // See FixedFolderStatusLine, with the folder in folderForm.
    std::string statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm) override;

private:
    VolumeSource* volumes_;
    std::string folder_;
    bool wasMountPoint_ = false;
};

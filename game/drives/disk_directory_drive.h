// Drive a: as the file layer's disk directory, whatever it is at each file
// statement: the drive a game state has until another is used (a round
// computed in memory, the tests). Like one fixed folder it never waits and
// checks no firm file, and it looks at no mount table.
#pragma once

#include <string>
#include <vector>

#include "game/drives/drive.h"

class FileLayer;

class DiskDirectoryDrive final : public Drive {
public:
    // The layer must outlive the drive.
    explicit DiskDirectoryDrive(const FileLayer& layer) : layer_(&layer) {}

    std::optional<std::string> diskFolder() override { return folder(); }

    // The folder, put in as a text names it.
    std::string diskName() const override;
    std::vector<std::string> diskFolders() override { return {folder()}; }
    // See FixedFolderStatusLine, with the folder in folderForm.
    std::string statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm) override;

private:
    const FileLayer* layer_;

    std::string folder() const;
};

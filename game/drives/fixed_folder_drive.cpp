/*
 * Serves one folder as drive a: and remembers, for as long as the object lives, whether a look
 * ever found it mounted.
 */
#include "game/drives/fixed_folder_drive.h"

#include "game/drives/drive_status.h"
#include "game/outside_text.h"

FixedFolderDrive::FixedFolderDrive(VolumeSource& volumes, std::string folder)
    : volumes_(&volumes), folder_(std::move(folder))
{
}

std::optional<std::string> FixedFolderDrive::diskFolder()
{
    // Mounts are matched by canonical path; an empty one counts as not mounted.
    const std::string canonical = volumes_->canonicalFolder(folder_);
    bool mountPoint = false;
    if (!canonical.empty()) {
        for (const MountedVolume& volume : volumes_->mountedVolumes())
            mountPoint = mountPoint || volume.folder == canonical;
    }
    if (mountPoint)
        wasMountPoint_ = true;
    // A folder never seen mounted is served as a plain one; after one sighting it gives no disk
    // while unmounted.
    if (!mountPoint && wasMountPoint_)
        return std::nullopt;
    return folder_;
}

std::string FixedFolderDrive::diskName() const
{
    return Isolated(folder_);
}

std::string FixedFolderDrive::statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm)
{
    return FixedFolderStatusLine(files, InFolderForm(folderForm, folder_), form);
}

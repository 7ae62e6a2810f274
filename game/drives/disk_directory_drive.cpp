/*
 * Stands for drive a: by asking the file layer for its disk directory on each call and keeping no
 * copy, so a changed directory shows at once.
 */
#include "game/drives/disk_directory_drive.h"

#include "game/drives/drive_status.h"
#include "game/files/file_layer.h"
#include "game/outside_text.h"

std::string DiskDirectoryDrive::diskName() const
{
    return Isolated(folder());
}

std::string DiskDirectoryDrive::statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm)
{
    return FixedFolderStatusLine(files, InFolderForm(folderForm, folder()), form);
}

std::string DiskDirectoryDrive::folder() const
{
    return layer_->diskDirectory();
}

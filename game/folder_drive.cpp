#include "game/folder_drive.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/disk_holding.h"
#include "game/file_names.h"
#include "game/files/file_layer.h"
#include "game/files/firm_folder_name.h"
#include "game/files/replacement_file.h"
#include "game/files/retry_interrupted.h"
#include "game/firm_file.h"
#include "game/operator.h"

namespace {

// The mode of a folder made for a firm: the umask takes what the owner does
// not give away; the permissions of a class are set on the shared folder.
constexpr unsigned FirmFolderMode = 0755;

} // namespace

FolderDrive::FolderDrive(FileSystem& files, std::string root, std::string pattern)
    : files_(&files), root_(std::move(root)), pattern_(std::move(pattern))
{
}

void FolderDrive::setDueFirm(int firm, MissingFolder missing)
{
    dueFirm_ = firm;
    missing_ = missing;
}

std::string FolderDrive::nameOf(int firm) const
{
    return FirmFolderName(pattern_, firm).name;
}

std::string FolderDrive::folderOf(int firm) const
{
    if (!root_.empty() && root_.back() == '/')
        return root_ + nameOf(firm);
    return root_ + "/" + nameOf(firm);
}

std::string FolderDrive::dueFolder() const
{
    return folderOf(std::max(dueFirm_, 1));
}

std::optional<std::string> FolderDrive::diskFolder()
{
    absence_ = DiskAbsence{};
    const std::string folder = dueFolder();
    const SysResult found = RetryInterrupted([&] { return files_->stat(folder); });
    if (found.ok()) {
        if (S_ISDIR(static_cast<mode_t>(found.value)))
            return folder;
        // A file in the folder's place: no disk, and nothing is made over it.
        absence_ = DiskAbsence{folder, 0};
        return std::nullopt;
    }
    // Any other failure is the shared folder's, such as a network folder
    // that is gone: it is told as it is, never taken for a missing folder.
    if (found.error != ENOENT || missing_ == MissingFolder::Refused) {
        absence_ = DiskAbsence{folder, found.error == ENOENT ? 0 : found.error};
        return std::nullopt;
    }
    const SysResult made = RetryInterrupted([&] { return files_->makeDirectoryAt(AT_FDCWD, folder, FirmFolderMode); });
    if (!made.ok()) {
        // ENOENT: the folder of --folders itself is gone.
        absence_ = DiskAbsence{folder, made.error == ENOENT ? 0 : made.error};
        return std::nullopt;
    }
    // The folder's name must be on the disk before its files are, or a crash
    // could leave synced files in a folder that is not there.
    const int synced = SyncDirectory(*files_, FileLayer::containingDirectory(folder));
    if (synced != 0) {
        absence_ = DiskAbsence{FileLayer::containingDirectory(folder), synced};
        return std::nullopt;
    }
    return folder;
}

void FolderDrive::requireFirmDisk(FileLayer& layer, const RemovableDrive::FirmFileRule& rule, bool offerUseThisDisk,
                                  Operator& op)
{
    // Found as every file statement finds drive a:, so a missing folder or
    // one that cannot be reached fails as theirs would.
    const std::optional<std::string> path = layer.resolve(FirmFileName);
    layer.CheckIo();
    if (!path)
        return;
    const DiskFileRead read = ReadDiskFile(*files_, *path, MaxFirmFileBytes);
    if (read.error != 0) {
        layer.recordSystemError(read.error, *path, FirmFileName);
        layer.CheckIo();
    }
    if (!read.bytes)
        return;
    const std::optional<FirmFileNames> wrong = rule(*read.bytes);
    if (!wrong)
        return;

    const std::string due = std::to_string(std::max(dueFirm_, 1));
    const std::string holds =
        "This disk holds firm " + std::to_string(wrong->firm) + " of market " + wrong->market + ".";
    if (offerUseThisDisk &&
        op.Confirm(holds + " Use the folder " + dueFolder() + " for firm " + due + " all the same?", "Use it", "Stop"))
        return;
    // No other disk can be put in: the folder is the firm's by its name.
    FileFailure failure(FileErrorCode::NoDisk, holds + " It is the folder of firm " + due);
    failure.setFile(FirmFileName, *path);
    throw failure;
}

#include "game/drives/folder_drive.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "game/drives/disk_holding.h"
#include "game/file_names.h"
#include "game/files/file_layer.h"
#include "game/files/firm_folder_name.h"
#include "game/files/replacement_file.h"
#include "game/files/retry_interrupted.h"
#include "game/firm_file.h"
#include "game/operator.h"
#include "game/outside_text.h"

namespace {

// The mode of a folder made for a firm: the umask takes what the owner does
// not give away; the permissions of a class are set on the shared folder.
constexpr unsigned FirmFolderMode = 0755;

// A firm's folder is opened as a folder, never through a link, without
// waiting on whatever stands there.
constexpr int FolderOpen = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

FirmFolder Absent(int error, std::string note = {})
{
    FirmFolder found;
    found.error = error;
    found.note = std::move(note);
    return found;
}

// What stands at the name below the open folder that is no folder: a link
// (one that leads to a folder or one that leads nowhere) or anything else.
// path: the same entry by its path, for where a link leads.
std::string NotAFolder(FileSystem& files, int directory, const std::string& name, const std::string& path)
{
    const SysResult entry =
        RetryInterrupted([&] { return files.openAt(directory, name, O_PATH | O_NOFOLLOW | O_CLOEXEC, 0); });
    bool link = false;
    if (entry.ok()) {
        const SysResult kind = RetryInterrupted([&] { return files.fstat(static_cast<int>(entry.value)); });
        link = kind.ok() && S_ISLNK(static_cast<mode_t>(kind.value));
        CloseOnce(files, static_cast<int>(entry.value));
    }
    if (!link)
        return "not a folder";
    const SysResult target = RetryInterrupted([&] { return files.stat(path); });
    return target.ok() ? "a link, not a folder" : "a link that leads nowhere";
}

// "firm4", "firm4 and firm7", "firm4, firm5 and firm7".
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

FolderDrive::FolderDrive(FileSystem& files, std::string root, std::string pattern)
    : files_(&files), root_(std::move(root)), pattern_(std::move(pattern))
{
}

void FolderDrive::setDueFirm(int firm, MissingFolder missing)
{
    dueFirm_ = firm;
    missing_ = missing;
    opened_.reset();
}

FirmFolder FolderDrive::openFolder(int firm, MissingFolder missing) const
{
    // The folder of --folders is the operator's choice and is followed as
    // given; only the need to pass through it is asked of it.
    const SysResult root = RetryInterrupted([&] { return files_->open(root_, O_PATH | O_DIRECTORY | O_CLOEXEC, 0); });
    if (!root.ok())
        return Absent(root.error == ENOENT || root.error == ENOTDIR ? 0 : root.error);
    const int rootFolder = static_cast<int>(root.value);
    FirmFolder found = openBelow(rootFolder, firm, missing);
    // A shared folder that fails even its close is gone: that is told.
    const int closed = CloseOnce(*files_, rootFolder);
    if (closed != 0 && found.error == 0)
        return Absent(closed);
    return found;
}

FirmFolder FolderDrive::openBelow(int rootFolder, int firm, MissingFolder missing) const
{
    const std::string name = nameOf(firm);
    SysResult opened = RetryInterrupted([&] { return files_->openAt(rootFolder, name, FolderOpen, 0); });
    if (!opened.ok() && opened.error == ENOENT && missing == MissingFolder::Made) {
        const SysResult made =
            RetryInterrupted([&] { return files_->makeDirectoryAt(rootFolder, name, FirmFolderMode); });
        if (!made.ok() && made.error != EEXIST)
            return Absent(made.error == ENOENT ? 0 : made.error);
        // The folder's name must be on the disk before its files are, or a
        // crash could leave synced files in a folder that is not there.
        if (made.ok()) {
            if (const int synced = SyncDirectoryAt(*files_, rootFolder, "."))
                return Absent(synced);
        }
        opened = RetryInterrupted([&] { return files_->openAt(rootFolder, name, FolderOpen, 0); });
    }
    if (opened.ok()) {
        FirmFolder found;
        found.folder = OwnedDescriptor(*files_, static_cast<int>(opened.value));
        return found;
    }
    if (opened.error == ENOENT)
        return Absent(0);
    // Linux says ENOTDIR for a link opened without following it, as for a
    // file; which of them it is only tells the operator what to put right.
    if (opened.error == ENOTDIR)
        return Absent(0, NotAFolder(*files_, rootFolder, name, folderOf(firm)));
    return Absent(opened.error);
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
    opened_.reset();
    const std::string folder = dueFolder();
    FirmFolder found = openFolder(std::max(dueFirm_, 1), missing_);
    if (!found.folder) {
        // Any failure is the shared folder's, such as a network folder that
        // is gone: it is told as it is, never taken for a missing folder.
        // Nothing is made over a link or a file in the folder's place.
        absence_ = DiskAbsence{folder, found.error, found.note};
        return std::nullopt;
    }
    opened_ = std::move(found.folder);
    return folder;
}

void FolderDrive::takeOperatorBack()
{
    operator_ = nullptr;
    setDueFirm(0, MissingFolder::Refused);
}

void FolderDrive::requireFirmDisk(FileLayer& layer, const FirmFileRule& rule, WrongDiskUse use, const std::string&)
{
    // Found as every file statement finds drive a:, so a missing folder or
    // one that cannot be reached fails as theirs would.
    const DiskFirmFile read = ReadDiskFirmFile(layer);
    layer.CheckIo();
    if (!read.bytes)
        return;
    const std::optional<FirmFileNames> wrong = rule(*read.bytes);
    if (!wrong)
        return;

    const std::string due = std::to_string(std::max(dueFirm_, 1));
    const std::string holds =
        "This disk holds firm " + std::to_string(wrong->firm) + " of market " + Isolated(wrong->market) + ".";
    if (use != WrongDiskUse::Never && operator_ != nullptr &&
        operator_->Confirm(holds + " Use the folder " + diskName() + " for firm " + due + " all the same?", "Use it",
                           "Stop"))
        return;
    // No other disk can be put in: the folder is the firm's by its name.
    FileFailure failure(FileErrorCode::NoDisk, holds + " It is the folder of firm " + due);
    failure.setFile(FirmFileName, read.path);
    throw failure;
}

std::string FolderDrive::diskName() const
{
    return Isolated(dueFolder());
}

std::vector<std::string> FolderDrive::diskFolders()
{
    if (!openFolder(1).folder)
        return {};
    return {folderOf(1)};
}

std::string FolderDrive::statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm)
{
    return FolderDriveStatusLine(files, *this, InFolderForm(folderForm, root_), form);
}

std::string FolderDriveStatusLine(FileSystem& files, const FolderDrive& drive, const std::string& shownRoot,
                                  const OutsideForm& form)
{
    // The folder comes last: where the line is cut to fit, what the folders
    // hold stays in view.
    const std::string where = " (folders in " + InForm(form, shownRoot) + ")";
    const std::string first = InForm(form, drive.nameOf(1));
    // Each folder as a round finds it: below the shared folder, no link followed.
    const FirmFolder firstFolder = drive.openFolder(1);
    if (!firstFolder.folder && !firstFolder.note.empty())
        return "drive a: " + first + " is " + firstFolder.note + where;
    if (!firstFolder.folder)
        return "drive a: " + first + " missing" + where;
    const std::optional<std::string> firmFile =
        ReadDiskFileAt(files, firstFolder.folder.fd(), FirmFileName.substr(2), MaxFirmFileBytes).bytes;
    if (!firmFile)
        return "drive a: " + first + " has no firm file" + where;
    const std::optional<FirmFileNames> names = ParseFirmFile(*firmFile);
    if (!names)
        return "drive a: " + first + " holds a firm file of no market" + where;
    if (names->firm != 1)
        return "drive a: " + first + " holds firm " + std::to_string(names->firm) + " of " +
               InForm(form, names->market) + where;
    std::string text = "drive a: " + first;
    if (names->firmCount > 1)
        text += " to " + InForm(form, drive.nameOf(names->firmCount));
    text += " of " + InForm(form, names->market);
    std::vector<std::string> missing;
    for (int firm = 2; firm <= names->firmCount; ++firm) {
        if (!drive.openFolder(firm).folder)
            missing.push_back(InForm(form, drive.nameOf(firm)));
    }
    if (!missing.empty())
        text += "; " + Listed(missing) + " missing";
    return text + where;
}

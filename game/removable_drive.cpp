#include "game/removable_drive.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/file_names.h"
#include "game/files/retry_interrupted.h"

namespace {

// A firm file is one short line; anything longer is not one.
constexpr std::size_t MaxFirmFileBytes = 1024;

bool Holds(const std::vector<RemovableDisk>& disks, const std::string& key)
{
    return std::any_of(disks.begin(), disks.end(), [&](const RemovableDisk& disk) { return disk.key == key; });
}

} // namespace

RemovableDrive::RemovableDrive(VolumeSource& volumes, FileSystem& files, std::string mediaFolder)
    : volumes_(&volumes), files_(&files), mediaFolder_(std::move(mediaFolder))
{
}

std::string RemovableDrive::InsertText(int dueFirm)
{
    if (dueFirm <= 0)
        return "Insert a disk.";
    return "Insert the disk of firm " + std::to_string(dueFirm) + ".";
}

void RemovableDrive::noticeDismissed()
{
    // Every statement after a notice chooses afresh. A disk is new when it was
    // mounted after the notice before this one was dismissed: during this
    // notice, or between the two.
    chosen_.reset();
    baseline_ = std::move(dismissedWith_);
    baselineKnown_ = dismissedOnce_;
    dismissedWith_.clear();
    for (const RemovableDisk& disk : look())
        dismissedWith_.insert(disk.key);
    dismissedOnce_ = true;
}

std::vector<RemovableDisk> RemovableDrive::look()
{
    return RemovableDisks(volumes_->mountedVolumes(), mediaFolder_);
}

DiskWaitEnd RemovableDrive::wait(const std::string& text, bool offerUseThisDisk, const std::function<bool()>& arrived)
{
    if (operator_ == nullptr)
        return DiskWaitEnd::Cancelled;
    return operator_->WaitForDisk(text, offerUseThisDisk, arrived);
}

std::optional<std::string> RemovableDrive::diskFolder()
{
    std::vector<RemovableDisk> disks = look();
    // The statements between two notices all use the same disk.
    if (chosen_ && Holds(disks, chosen_->key))
        return chosen_->folder;
    if (disks.empty()) {
        const DiskWaitEnd end = wait(InsertText(dueFirm_), false, [&] {
            disks = look();
            return !disks.empty();
        });
        if (end != DiskWaitEnd::Arrived)
            return std::nullopt;
    }
    chosen_ = select(disks);
    if (!chosen_)
        return std::nullopt;
    return chosen_->folder;
}

std::optional<RemovableDisk> RemovableDrive::select(const std::vector<RemovableDisk>& disks)
{
    // The disk mounted last among those mounted since the previous notice.
    if (baselineKnown_) {
        for (auto disk = disks.rbegin(); disk != disks.rend(); ++disk) {
            if (baseline_.count(disk->key) == 0)
                return *disk;
        }
    }
    if (disks.size() == 1)
        return disks.front();
    if (operator_ == nullptr)
        return std::nullopt;
    std::vector<DiskOption> options;
    for (const RemovableDisk& disk : disks)
        options.push_back({disk.label, disk.folder});
    const std::optional<std::size_t> choice = operator_->ChooseDisk(ChoiceCaption, options);
    if (!choice || *choice >= disks.size())
        return std::nullopt;
    return disks[*choice];
}

std::optional<std::string> RemovableDrive::readFirmFile(const std::string& folder)
{
    const std::string path = folder + "/" + FirmFileName.substr(2);
    // Only a plain file is read: a named pipe or a device on a stick must not
    // hold the program up.
    const SysResult kind = RetryInterrupted([&] { return files_->stat(path); });
    if (!kind.ok() || !S_ISREG(static_cast<mode_t>(kind.value)))
        return std::nullopt;
    const SysResult opened = RetryInterrupted([&] { return files_->open(path, O_RDONLY | O_CLOEXEC, 0); });
    if (!opened.ok())
        return std::nullopt;
    const int fd = static_cast<int>(opened.value);
    std::string bytes;
    char buffer[256];
    bool failed = false;
    while (bytes.size() <= MaxFirmFileBytes) {
        const SysResult got = RetryInterrupted([&] { return files_->read(fd, buffer, sizeof buffer); });
        if (!got.ok()) {
            failed = true;
            break;
        }
        if (got.value == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got.value));
    }
    files_->close(fd);
    if (failed || bytes.size() > MaxFirmFileBytes)
        return std::nullopt;
    return bytes;
}

bool RemovableDrive::requireFirmDisk(const FirmFileRule& rule, bool offerUseThisDisk)
{
    const std::optional<std::string> folder = diskFolder();
    if (!folder)
        return false;
    const std::optional<std::string> firmFile = readFirmFile(*folder);
    const std::optional<FirmFileNames> wrong = firmFile ? rule(*firmFile) : std::nullopt;
    if (!wrong)
        return true;

    const std::string text = "This disk holds firm " + std::to_string(wrong->firm) + " of market " + wrong->market +
                             ". " + InsertText(dueFirm_);
    // The disks in the computer when the wait began do not end it, unless one
    // is pulled and comes back.
    std::set<std::string> stale;
    for (const RemovableDisk& disk : look())
        stale.insert(disk.key);
    std::optional<RemovableDisk> found;
    const DiskWaitEnd end = wait(text, offerUseThisDisk, [&] {
        const std::vector<RemovableDisk> disks = look();
        for (auto key = stale.begin(); key != stale.end();)
            key = Holds(disks, *key) ? std::next(key) : stale.erase(key);
        for (auto disk = disks.rbegin(); disk != disks.rend(); ++disk) {
            if (stale.count(disk->key) != 0)
                continue;
            const std::optional<std::string> bytes = readFirmFile(disk->folder);
            if (!bytes || !rule(*bytes)) {
                found = *disk;
                return true;
            }
        }
        return false;
    });
    if (end == DiskWaitEnd::UseThisDisk)
        return true;
    if (end != DiskWaitEnd::Arrived)
        return false;
    chosen_ = found;
    return true;
}

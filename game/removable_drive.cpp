#include "game/removable_drive.h"

#include <algorithm>

namespace {

bool Holds(const std::vector<RemovableDisk>& disks, const std::string& key)
{
    return std::any_of(disks.begin(), disks.end(), [&](const RemovableDisk& disk) { return disk.key == key; });
}

// The disk mounted last among those whose key is not in the set.
std::optional<RemovableDisk> LastNotIn(const std::vector<RemovableDisk>& disks, const std::set<std::string>& keys)
{
    for (auto disk = disks.rbegin(); disk != disks.rend(); ++disk) {
        if (keys.count(disk->key) == 0)
            return *disk;
    }
    return std::nullopt;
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

std::string RemovableDrive::ChoiceCaption(int dueFirm)
{
    if (dueFirm <= 0)
        return "Which disk is drive a: for the parameters file?";
    return "Which disk is drive a: for firm " + std::to_string(dueFirm) + "?";
}

void RemovableDrive::noticeDismissed()
{
    // Every statement after a notice chooses afresh. A disk is new when it was
    // mounted after the notice before this one was dismissed: during this
    // notice, or between the two.
    chosen_.reset();
    answered_ = false;
    offered_.clear();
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
    return operator_->WaitForDisk(text, offerUseThisDisk, stopText_, arrived);
}

std::optional<std::string> RemovableDrive::diskFolder()
{
    return locate(nullptr);
}

std::optional<std::string> RemovableDrive::locate(const FirmFileRule* rule)
{
    std::vector<RemovableDisk> disks = look();
    // The statements between two notices all use the same disk.
    if (chosen_ && Holds(disks, chosen_->key))
        return chosen_->folder;
    std::optional<RemovableDisk> pick = settle(disks, rule);
    // No disk at all, or only those the operator passed over when asked at
    // this notice: wait for one.
    if (!pick && !mayAsk(disks)) {
        const DiskWaitEnd end = wait(InsertText(dueFirm_), false, [&] {
            disks = look();
            pick = settle(disks, rule);
            return pick.has_value() || mayAsk(disks);
        });
        if (end != DiskWaitEnd::Arrived)
            return std::nullopt;
    }
    if (!pick)
        pick = ask();
    if (!pick)
        return std::nullopt;
    chosen_ = pick;
    return chosen_->folder;
}

std::optional<RemovableDisk> RemovableDrive::settle(const std::vector<RemovableDisk>& disks, const FirmFileRule* rule)
{
    // The due firm's own disk is meant, however many others are in; two that
    // both name it settle nothing.
    if (rule != nullptr) {
        std::optional<RemovableDisk> named;
        int namedCount = 0;
        for (const RemovableDisk& disk : disks) {
            if (!namesDueFirm(disk.folder, *rule))
                continue;
            named = disk;
            ++namedCount;
        }
        if (namedCount == 1)
            return named;
    }
    // The operator's answer holds until the next notice: after it, only a
    // disk put in since then is meant.
    if (answered_)
        return LastNotIn(disks, offered_);
    // The disk mounted last among those mounted since the previous notice.
    if (baselineKnown_) {
        std::optional<RemovableDisk> fresh = LastNotIn(disks, baseline_);
        if (fresh)
            return fresh;
    }
    if (disks.size() == 1)
        return disks.front();
    return std::nullopt;
}

bool RemovableDrive::mayAsk(const std::vector<RemovableDisk>& disks) const
{
    return !answered_ && disks.size() >= 2;
}

std::optional<RemovableDisk> RemovableDrive::ask()
{
    if (operator_ == nullptr)
        return std::nullopt;
    // The operator sees the disks as they come and go; the answer is an index
    // into the list it saw last.
    std::vector<RemovableDisk> offered;
    const std::optional<std::size_t> choice = operator_->ChooseDisk(ChoiceCaption(dueFirm_), [&] {
        offered = look();
        std::vector<DiskOption> options;
        for (const RemovableDisk& disk : offered)
            options.push_back({disk.label, disk.folder});
        return options;
    });
    if (!choice || *choice >= offered.size())
        return std::nullopt;
    answered_ = true;
    offered_.clear();
    for (const RemovableDisk& disk : offered)
        offered_.insert(disk.key);
    return offered[*choice];
}

std::optional<std::string> RemovableDrive::readFirmFile(const std::string& folder)
{
    return ReadFirmFileIn(*files_, folder);
}

bool RemovableDrive::namesDueFirm(const std::string& folder, const FirmFileRule& rule)
{
    const std::optional<std::string> bytes = readFirmFile(folder);
    if (!bytes)
        return false;
    const std::optional<FirmFileNames> names = ParseFirmFile(*bytes);
    return names && names->firm == dueFirm_ && !rule(*bytes);
}

bool RemovableDrive::requireFirmDisk(const FirmFileRule& rule, bool offerUseThisDisk)
{
    const std::optional<std::string> folder = locate(&rule);
    if (!folder)
        return false;
    const std::optional<std::string> firmFile = readFirmFile(*folder);
    const std::optional<FirmFileNames> wrong = firmFile ? rule(*firmFile) : std::nullopt;
    if (!wrong)
        return true;

    const std::string text = "This disk holds firm " + std::to_string(wrong->firm) + " of market " + wrong->market +
                             ". " + InsertText(dueFirm_);
    // A disk without a firm file that was in when the wait began does not end
    // it, unless it is pulled and comes back: the operator has not put it in
    // for this firm. The due firm's own disk ends it wherever it is.
    std::set<std::string> stale;
    for (const RemovableDisk& disk : look())
        stale.insert(disk.key);
    std::optional<RemovableDisk> found;
    const auto qualifies = [&] {
        const std::vector<RemovableDisk> disks = look();
        for (auto key = stale.begin(); key != stale.end();)
            key = Holds(disks, *key) ? std::next(key) : stale.erase(key);
        for (auto disk = disks.rbegin(); disk != disks.rend(); ++disk) {
            if (!namesDueFirm(disk->folder, rule))
                continue;
            found = *disk;
            return true;
        }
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
    };
    // The right disk may be in already, beside the wrong one: then no wait.
    if (!qualifies()) {
        const DiskWaitEnd end = wait(text, offerUseThisDisk, qualifies);
        if (end == DiskWaitEnd::UseThisDisk)
            return true;
        if (end != DiskWaitEnd::Arrived)
            return false;
    }
    chosen_ = found;
    return true;
}

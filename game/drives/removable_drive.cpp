#include "game/drives/removable_drive.h"

#include <algorithm>

#include "game/drives/disk_holding.h"
#include "game/drives/drive_status.h"
#include "game/drives/market_book.h"
#include "game/files/file_layer.h"
#include "game/outside_text.h"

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

std::string RemovableDrive::NameOf(const RemovableDisk& disk)
{
    return disk.label.empty() ? disk.folder : disk.label;
}

std::string RemovableDrive::insertText() const
{
    if (dueFirm_ > 0)
        return "Insert the disk of firm " + std::to_string(dueFirm_) + ".";
    switch (parametersUse_) {
    case ParametersUse::Write:
        return "Insert the disk of firm 1, which will hold the parameters file.";
    case ParametersUse::Read:
        return "Insert the disk of firm 1: it holds the parameters file.";
    case ParametersUse::Unsaid:
        break;
    }
    return "Insert a disk.";
}

std::string RemovableDrive::ChoiceCaption(int dueFirm)
{
    if (dueFirm <= 0)
        return "Which disk is drive a: for the parameters file?";
    return "Which disk is drive a: for firm " + std::to_string(dueFirm) + "?";
}

std::string RemovableDrive::stopText() const
{
    return WrittenFirmsText(written_.work, written_.firmsDone, written_.firmCount);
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

void RemovableDrive::takeOperatorBack()
{
    setOperator(nullptr);
    setWritten({});
    setDueFirm(0);
    setPreferredMarket(std::nullopt);
}

void RemovableDrive::expectFirm(int firm, MarketBook* record)
{
    setDueFirm(firm, ParametersUse::Read);
    if (firm == 0 && record != nullptr)
        setPreferredMarket(record->marketInPlay());
}

std::string RemovableDrive::diskName() const
{
    if (!chosen_)
        return "drive a:";
    return Isolated(NameOf(*chosen_));
}

std::string RemovableDrive::statusLine(FileSystem& files, const OutsideForm& form, const FolderForm&)
{
    return SticksStatusLine(*volumes_, files, mediaFolder_, form);
}

std::vector<std::string> RemovableDrive::diskFolders()
{
    std::vector<std::string> folders;
    for (const RemovableDisk& disk : look())
        folders.push_back(disk.folder);
    return folders;
}

std::vector<RemovableDisk> RemovableDrive::look()
{
    return RemovableDisks(volumes_->mountedVolumes(), mediaFolder_);
}

DiskWaitEnd RemovableDrive::wait(const std::string& text, bool offerUseThisDisk, const std::function<bool()>& arrived)
{
    if (operator_ == nullptr)
        return DiskWaitEnd::Cancelled;
    const std::string stop = stopText();
    const DiskWaitEnd end = operator_->WaitForDisk(text, offerUseThisDisk, stop, arrived);
    // Cancel where files were written was confirmed with "Stop".
    if (end == DiskWaitEnd::Cancelled && !stop.empty())
        throw CommandStopped(written_);
    return end;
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
    // Whether the operator is to be asked which disk it is: not while the
    // round's parameters file is due and every disk in holds another firm
    // (the operator could only pick one that the round waits out).
    const auto choiceDue = [&] {
        return mayAsk(disks) && !(readsParameters() && rule != nullptr && onlyWrongDisks(disks, *rule));
    };
    // No disk at all, only those the operator passed over when asked at
    // this notice, or only wrong ones: wait for one.
    if (!pick && !choiceDue()) {
        const DiskWaitEnd end = wait(insertText(), false, [&] {
            disks = look();
            pick = settle(disks, rule);
            return pick.has_value() || choiceDue();
        });
        if (end != DiskWaitEnd::Arrived)
            return std::nullopt;
    }
    if (!pick)
        pick = ask(rule);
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
        std::vector<RemovableDisk> named;
        for (const RemovableDisk& disk : disks) {
            if (namesDueFirm(disk.folder, rule))
                named.push_back(disk);
        }
        if (named.size() == 1)
            return named.front();
        // Firm 1's disks of several markets, for the parameters file: the
        // market being played is meant.
        if (named.size() > 1 && dueFirm_ == 0 && preferredMarket_) {
            std::erase_if(named, [&](const RemovableDisk& disk) {
                const std::optional<std::string> bytes = readFirmFile(disk.folder);
                const std::optional<FirmFileNames> names = bytes ? ParseFirmFile(*bytes) : std::nullopt;
                return !names || names->market != *preferredMarket_;
            });
            if (named.size() == 1)
                return named.front();
        }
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

bool RemovableDrive::onlyWrongDisks(const std::vector<RemovableDisk>& disks, const FirmFileRule& rule)
{
    return std::all_of(disks.begin(), disks.end(), [&](const RemovableDisk& disk) {
        const std::optional<std::string> bytes = readFirmFile(disk.folder);
        return bytes && rule(*bytes);
    });
}

bool RemovableDrive::mayAsk(const std::vector<RemovableDisk>& disks) const
{
    return !answered_ && disks.size() >= 2;
}

std::optional<RemovableDisk> RemovableDrive::ask(const FirmFileRule* rule)
{
    if (operator_ == nullptr)
        return std::nullopt;
    // The operator sees the disks as they come and go, each with what it
    // holds; the answer is an index into the list it saw last.
    std::vector<RemovableDisk> offered;
    const std::string stop = stopText();
    const std::optional<std::size_t> choice = operator_->ChooseDisk(ChoiceCaption(dueFirm_), stop, [&] {
        offered = look();
        std::vector<DiskOption> options;
        for (const RemovableDisk& disk : offered)
            options.push_back(
                {disk.label, disk.folder, FirmFileSummary(*files_, disk.folder), namesDueFirm(disk.folder, rule)});
        return options;
    });
    // Cancel where files were written was confirmed with "Stop".
    if (!choice && !stop.empty())
        throw CommandStopped(written_);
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

bool RemovableDrive::namesDueFirm(const std::string& folder, const FirmFileRule* rule)
{
    const std::optional<std::string> bytes = readFirmFile(folder);
    if (!bytes)
        return false;
    const std::optional<FirmFileNames> names = ParseFirmFile(*bytes);
    return names && names->firm == wantedFirm() && (rule == nullptr || !(*rule)(*bytes));
}

bool RemovableDrive::requireFirmDisk(const FirmFileRule& rule, WrongDiskUse use, const std::string& market)
{
    const std::optional<std::string> folder = locate(&rule);
    if (!folder)
        return false;
    const std::optional<std::string> firmFile = readFirmFile(*folder);
    const std::optional<FirmFileNames> wrong = firmFile ? rule(*firmFile) : std::nullopt;
    if (!wrong)
        return true;
    return waitForRightDisk(rule, use, market, *wrong);
}

void RemovableDrive::requireFirmDisk(FileLayer&, const FirmFileRule& rule, WrongDiskUse use, const std::string& market)
{
    if (!requireFirmDisk(rule, use, market))
        throw FileFailure(FileErrorCode::NoDisk);
}

bool RemovableDrive::waitForRightDisk(const FirmFileRule& rule, WrongDiskUse use, const std::string& market,
                                      const FirmFileNames& firstWrong)
{
    FirmFileNames wrong = firstWrong;
    for (;;) {
        // The due firm of a market of the same name is a disk the command
        // asked about and the operator kept for its own class.
        const bool sameFirm = wrong.firm == wantedFirm() && wrong.market == market;
        const std::string text = "This disk holds firm " + std::to_string(wrong.firm) +
                                 (sameFirm ? " of another market named " : " of market ") + Isolated(wrong.market) +
                                 ". " + insertText();
        // A disk without a firm file that was in when the wait began does not
        // end it, unless it is pulled and comes back: the operator has not put
        // it in for this firm. The due firm's own disk ends it wherever it is.
        std::set<std::string> stale;
        for (const RemovableDisk& disk : look())
            stale.insert(disk.key);
        std::optional<RemovableDisk> found;
        const auto qualifies = [&] {
            const std::vector<RemovableDisk> disks = look();
            for (auto key = stale.begin(); key != stale.end();)
                key = Holds(disks, *key) ? std::next(key) : stale.erase(key);
            for (auto disk = disks.rbegin(); disk != disks.rend(); ++disk) {
                if (!namesDueFirm(disk->folder, &rule))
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
        if (qualifies()) {
            chosen_ = found;
            return true;
        }
        const bool offer = use == WrongDiskUse::Asked || (use == WrongDiskUse::OtherMarket && wrong.market != market);
        const DiskWaitEnd end = wait(text, offer, qualifies);
        if (end == DiskWaitEnd::Arrived) {
            chosen_ = found;
            return true;
        }
        if (end != DiskWaitEnd::UseThisDisk)
            return false;
        // "Use this disk" means the disk that is in now, which may not be the
        // one the wait began with.
        if (chosen_ && !Holds(look(), chosen_->key))
            chosen_.reset();
        const std::optional<std::string> folder = locate(&rule);
        if (!folder)
            return false;
        const std::optional<std::string> bytes = readFirmFile(*folder);
        const std::optional<FirmFileNames> nowWrong = bytes ? rule(*bytes) : std::nullopt;
        if (!nowWrong || mayUse(*nowWrong, use, market))
            return true;
        wrong = *nowWrong;
    }
}

bool RemovableDrive::mayUse(const FirmFileNames& wrong, WrongDiskUse use, const std::string& market)
{
    if (use == WrongDiskUse::Never)
        return false;
    // A disk of another market is one to be reused.
    if (wrong.market != market)
        return true;
    if (use != WrongDiskUse::Asked || operator_ == nullptr || !chosen_)
        return false;
    // The due firm of another market of this name: the command asks its own
    // question about that disk.
    if (wrong.firm == wantedFirm())
        return true;
    // Another firm of the same market: its students would find a competitor's
    // files, and their own would be gone.
    const std::string due = std::to_string(wantedFirm());
    return operator_->Confirm(diskName() + " holds firm " + std::to_string(wrong.firm) + " of " +
                                  Isolated(wrong.market) + ". Put firm " + due +
                                  "'s files on it, so that it holds firm " + due + " from now on?",
                              "Use it", "Keep waiting");
}

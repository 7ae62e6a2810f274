// Drive a: as the removable disk that is in the computer now, found afresh for
// every file statement: it waits for a disk when none is mounted, takes the
// due firm's own disk or the one mounted last when the operator swapped disks,
// lets the operator choose when that does not settle it, and checks a disk's
// firm file on request. It writes nothing; the file statements do that.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/files/disk_locator.h"
#include "game/files/file_system.h"
#include "game/files/removable_disks.h"
#include "game/files/volume_source.h"
#include "game/firm_file.h"
#include "game/operator.h"

class RemovableDrive final : public DiskLocator {
public:
    // What a firm file says that makes the disk the wrong one: the firm it
    // holds, or nothing when the disk may be used.
    using FirmFileRule = std::function<std::optional<FirmFileNames>(const std::string& firmFile)>;

    // Both must outlive the drive. mediaFolder: see RemovableDisks.
    RemovableDrive(VolumeSource& volumes, FileSystem& files, std::string mediaFolder);

    // The operator of the running command; without one every wait and every
    // choice ends as cancelled.
    void setOperator(Operator* op) { operator_ = op; }
    // The firm whose disk is due, for the texts of the waits and the choice;
    // 0 while the parameters file is due.
    void setDueFirm(int firm) { dueFirm_ = firm; }
    // What the command has written so far (see WrittenFirmsText), which a
    // cancelled wait shows before it ends; empty while nothing is written.
    void setStopText(std::string text) { stopText_ = std::move(text); }
    // A notice was dismissed: disks mounted from now on are new, and the
    // operator may be asked again which disk is drive a:.
    void noticeDismissed();

    std::optional<std::string> diskFolder() override;

    // Reads the firm file of the disk in drive a: and, while the rule finds
    // it wrong, waits for the right disk ("This disk holds firm M of market
    // X. Insert the disk of firm N."). A disk without a firm file, or with one
    // that cannot be read, is right. The wait ends as soon as a disk whose
    // firm file names the due firm (and that the rule finds right) is in,
    // whenever it was put in, or a right disk is put in during the wait.
    // Where exactly one of several disks names the due firm, it is drive a:
    // without asking. False when the operator cancelled.
    bool requireFirmDisk(const FirmFileRule& rule, bool offerUseThisDisk);

    // The disk drive a: has been since the last notice, once one was found.
    const std::optional<RemovableDisk>& chosenDisk() const { return chosen_; }

    // "Insert the disk of firm N." or, for the parameters file, "Insert a disk.".
    static std::string InsertText(int dueFirm);
    // "Which disk is drive a: for firm N?" or, for the parameters file,
    // "Which disk is drive a: for the parameters file?".
    static std::string ChoiceCaption(int dueFirm);

private:
    VolumeSource* volumes_;
    FileSystem* files_;
    std::string mediaFolder_;
    Operator* operator_ = nullptr;
    int dueFirm_ = 0;
    std::string stopText_;

    std::optional<RemovableDisk> chosen_; // drive a: since the last notice
    std::set<std::string> dismissedWith_; // the disks in when the last notice was dismissed
    std::set<std::string> baseline_;      // the disks in when the one before was dismissed
    bool dismissedOnce_ = false;
    bool baselineKnown_ = false;    // false until two notices were dismissed
    bool answered_ = false;         // the operator chose a disk since the last notice
    std::set<std::string> offered_; // the disks offered in that choice

    std::vector<RemovableDisk> look();
    // Drive a: for the statement about to run; rule: the firm check's, while
    // one runs.
    std::optional<std::string> locate(const FirmFileRule* rule);
    // The disk that is drive a: without asking, or nothing.
    std::optional<RemovableDisk> settle(const std::vector<RemovableDisk>& disks, const FirmFileRule* rule);
    // Whether the operator is to be asked: several disks and no answer yet.
    bool mayAsk(const std::vector<RemovableDisk>& disks) const;
    std::optional<RemovableDisk> ask();
    DiskWaitEnd wait(const std::string& text, bool offerUseThisDisk, const std::function<bool()>& arrived);
    // The firm file's bytes, or nothing when there is none or it cannot be read.
    std::optional<std::string> readFirmFile(const std::string& folder);
    // Whether the disk's firm file names the due firm and the rule finds it right.
    bool namesDueFirm(const std::string& folder, const FirmFileRule& rule);
};

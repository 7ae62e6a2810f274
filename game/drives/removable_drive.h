// Drive a: as the removable disk that is in the computer now, found afresh for
// every file statement: it waits for a disk when none is mounted, takes the
// due firm's own disk or the one mounted last when the operator swapped disks,
// lets the operator choose when that does not settle it (a round's parameters
// file with only other firms' disks in waits instead), and checks a disk's
// firm file on request. It writes nothing; the file statements do that.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/command_stopped.h"
#include "game/drives/drive.h"
#include "game/files/file_system.h"
#include "game/files/removable_disks.h"
#include "game/files/volume_source.h"
#include "game/firm_file.h"
#include "game/operator.h"

// What the parameters file is due for, for the texts of the waits.
enum class ParametersUse {
    Unsaid, // "Insert a disk."
    Write,  // "Initialize": it goes on firm 1's disk
    Read,   // a round: it is on firm 1's disk
};

class RemovableDrive final : public Drive {
public:
    // Both must outlive the drive. mediaFolder: see RemovableDisks.
    RemovableDrive(VolumeSource& volumes, FileSystem& files, std::string mediaFolder);

    // The operator of the running command; without one every wait and every
    // choice ends as cancelled.
    void setOperator(Operator* op) { operator_ = op; }
    // The firm whose disk is due, for the texts of the waits and the choice;
    // 0 while the parameters file is due, which belongs on firm 1's disk.
    void setDueFirm(int firm, ParametersUse use = ParametersUse::Unsaid)
    {
        dueFirm_ = firm;
        parametersUse_ = use;
    }
    // While the parameters file is due and several disks hold firm 1, the one
    // of this market is meant; nothing: no market is preferred.
    void setPreferredMarket(std::optional<std::string> market) { preferredMarket_ = std::move(market); }
    // What the command has written so far: a cancelled wait or choice then
    // asks before it stops the command, and "Stop" ends it with
    // CommandStopped. firmsDone 0: nothing is written, Cancel ends at once.
    void setWritten(const StoppedCommand& written) override { written_ = written; }
    // A notice was dismissed: disks mounted from now on are new, and the
    // operator may be asked again which disk is drive a:.
    void noticeDismissed() override;

    // For a command, in the terms above: the operator is lent, the due firm
    // is the stick's that a round reads (expectFirm, which for the
    // parameters file prefers the record's market in play) or that is made
    // anew.
    void lendOperator(Operator& op) override { setOperator(&op); }
    void takeOperatorBack() override;
    void expectFirm(int firm, MarketBook* record) override;
    void expectNewFirmDisk(int firm) override { setDueFirm(firm, ParametersUse::Write); }

    std::optional<std::string> diskFolder() override;

    // Reads the firm file of the disk in drive a: and, while the rule finds
    // it wrong, waits for the right disk ("This disk holds firm M of market
    // X. Insert the disk of firm N."). A disk without a firm file, or with one
    // that cannot be read, is right. The wait ends as soon as a disk whose
    // firm file names the due firm (and that the rule finds right) is in,
    // whenever it was put in, or a right disk is put in during the wait.
    // Where exactly one of several disks names the due firm, it is drive a:
    // without asking. "Use this disk" is offered as use says for the market
    // being written (market); the disk that is in when it is chosen is
    // looked at again. False when the operator cancelled.
    bool requireFirmDisk(const FirmFileRule& rule, WrongDiskUse use, const std::string& market);
    // The same for a command: a cancel is "No disk in drive a:".
    void requireFirmDisk(FileLayer& layer, const FirmFileRule& rule, WrongDiskUse use,
                         const std::string& market) override;
    bool checksFirmFiles() const override { return true; }
    bool waitsForDisks() const override { return true; }

    // The folders of the disks in the computer now, in the order they were
    // mounted.
    std::vector<std::string> diskFolders() override;
    // "drive a: FIRM2, firm 2 of Seaside", "drive a: no stick", ... (see
    // SticksStatusLine); it names no folder.
    std::string statusLine(FileSystem& files, const OutsideForm& form, const FolderForm& folderForm) override;

    // The disk drive a: has been since the last notice, once one was found.
    const std::optional<RemovableDisk>& chosenDisk() const { return chosen_; }
    // Its name (see NameOf), or "drive a:" while none was found.
    std::string diskName() const override;
    // Its label, or its folder where it has none.
    static std::string NameOf(const RemovableDisk& disk);

    // "Insert the disk of firm N.", and while the parameters file is due
    // "Insert the disk of firm 1, which will hold the parameters file."
    // (ParametersUse::Write), "Insert the disk of firm 1: it holds the
    // parameters file." (Read) or "Insert a disk." (Unsaid).
    std::string insertText() const;
    // "Which disk is drive a: for firm N?" or, for the parameters file,
    // "Which disk is drive a: for the parameters file?".
    static std::string ChoiceCaption(int dueFirm);

private:
    VolumeSource* volumes_;
    FileSystem* files_;
    std::string mediaFolder_;
    Operator* operator_ = nullptr;
    int dueFirm_ = 0;
    ParametersUse parametersUse_ = ParametersUse::Unsaid;
    std::optional<std::string> preferredMarket_;
    StoppedCommand written_;

    std::optional<RemovableDisk> chosen_; // drive a: since the last notice
    std::set<std::string> dismissedWith_; // the disks in when the last notice was dismissed
    std::set<std::string> baseline_;      // the disks in when the one before was dismissed
    bool dismissedOnce_ = false;
    bool baselineKnown_ = false;    // false until two notices were dismissed
    bool answered_ = false;         // the operator chose a disk since the last notice
    std::set<std::string> offered_; // the disks offered in that choice

    // The firm whose disk is wanted: the due firm, or firm 1 for the
    // parameters file.
    int wantedFirm() const { return dueFirm_ > 0 ? dueFirm_ : 1; }
    // What stays if the command stops now, for the stop question; empty
    // while nothing is written.
    std::string stopText() const;
    std::vector<RemovableDisk> look();
    // Drive a: for the statement about to run; rule: the firm check's, while
    // one runs.
    std::optional<std::string> locate(const FirmFileRule* rule);
    // The disk that is drive a: without asking, or nothing.
    std::optional<RemovableDisk> settle(const std::vector<RemovableDisk>& disks, const FirmFileRule* rule);
    // Whether the operator is to be asked: several disks and no answer yet.
    bool mayAsk(const std::vector<RemovableDisk>& disks) const;
    // Whether a round's parameters file is due, which is read from firm 1's
    // disk only.
    bool readsParameters() const { return dueFirm_ == 0 && parametersUse_ == ParametersUse::Read; }
    // Whether every disk holds a firm file the rule finds wrong.
    bool onlyWrongDisks(const std::vector<RemovableDisk>& disks, const FirmFileRule& rule);
    std::optional<RemovableDisk> ask(const FirmFileRule* rule);
    DiskWaitEnd wait(const std::string& text, bool offerUseThisDisk, const std::function<bool()>& arrived);
    // The firm file's bytes, or nothing when there is none or it cannot be read.
    std::optional<std::string> readFirmFile(const std::string& folder);
    // Whether the disk's firm file names the wanted firm and the rule, where
    // there is one, finds it right.
    bool namesDueFirm(const std::string& folder, const FirmFileRule* rule);
    // Waits until a disk the rule finds right is drive a:, from the wrong one
    // that is in now; see requireFirmDisk.
    bool waitForRightDisk(const FirmFileRule& rule, WrongDiskUse use, const std::string& market,
                          const FirmFileNames& wrong);
    // Whether "Use this disk" may put the due firm's files on a disk whose
    // firm file names wrong; may ask the operator.
    bool mayUse(const FirmFileNames& wrong, WrongDiskUse use, const std::string& market);
};

// For one command: lends the command's operator to drive a: and tells the
// drive of every dismissed notice, of the firm whose disk is due and of every
// firm whose files are written; the command talks to the operator through it.
// What the drive does with that is the drive's: the sticks wait and ask, a
// folder per firm is found by its name, one folder passes everything on.
#pragma once

#include "game/drives/drive.h"
#include "game/operator.h"

struct GameState;

class DriveSession final : public Operator {
public:
    DriveSession(GameState& state, Operator& op);
    ~DriveSession() override;
    DriveSession(const DriveSession&) = delete;
    DriveSession& operator=(const DriveSession&) = delete;

    void ShowNotice(const std::string& text) override;
    std::string AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText) override;
    DiskWaitEnd WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                            const std::function<bool()>& arrived) override;
    std::optional<std::size_t> ChooseDisk(const std::string& caption, const std::string& stopText,
                                          const std::function<std::vector<DiskOption>()>& disks) override;
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;
    bool ShowNoticeWithCancel(const std::string& text) override;
    std::optional<std::size_t> ChooseMarket(const std::string& caption,
                                            const std::vector<std::string>& markets) override;

    // The firm whose disk is due; 0 while the parameters file is, which is
    // read from firm 1's disk (of the market in play, where several are in).
    void expectFirm(int firm);
    // The same, for a command that makes the firm's disk anew ("Initialize",
    // a re-issue): a firm's folder of --folders that is missing is made, and
    // the parameters file is to be written on firm 1's disk.
    void expectNewFirmDisk(int firm);
    // Firms 1 to firm have their files of this command on their disks: this
    // round's result file, or their initialization. A wait cancelled from now
    // on says so and asks before the command stops.
    void resultsWritten(int firm);
    void firmInitialized(int firm);
    // See Drive::requireFirmDisk: the sticks wait for the right disk and
    // raise "No disk in drive a:" when the operator cancels; a firm's folder
    // offers its question unless use is Never. market: the market whose files
    // are to be written.
    void requireFirmDisk(const FirmFileRule& rule, WrongDiskUse use, const std::string& market);

    // See Drive::checksFirmFiles and Drive::waitsForDisks.
    bool checksFirmFiles() const { return drive_->checksFirmFiles(); }
    bool waitsForDisks() const { return drive_->waitsForDisks(); }

    // See Drive::diskName: the stick's label (its folder where it has none),
    // the due firm's folder of --folders, or the fixed folder of --disk.
    std::string diskName() const { return drive_->diskName(); }

private:
    GameState* state_;
    Drive* drive_;
    Operator* operator_;
};

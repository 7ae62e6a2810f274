// For one command: lends the command's operator to the removable drive and
// tells it of every dismissed notice and every firm whose files are written,
// or tells each firm's folders which firm is due; the command talks to the
// operator through it. With a fixed folder it passes everything on.
#pragma once

#include "game/operator.h"
#include "game/removable_drive.h"

class FileLayer;
class FolderDrive;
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
    // See RemovableDrive::requireFirmDisk; raises "No disk in drive a:" when
    // the operator cancels. With the firms' folders see
    // FolderDrive::requireFirmDisk, which offers its question unless use is
    // Never. market: the market whose files are to be written.
    void requireFirmDisk(const RemovableDrive::FirmFileRule& rule, WrongDiskUse use, const std::string& market);

    // Whether drive a: checks a disk's firm file: the sticks, or each firm's
    // folder; not a fixed folder.
    bool checksFirmFiles() const { return drive_ != nullptr || folders_ != nullptr; }
    // Whether drive a: is the stick in the computer.
    bool usesSticks() const { return drive_ != nullptr; }

    // The disk in drive a: as the operator knows it: the stick's label (its
    // folder where it has none), the due firm's folder of --folders, or the
    // fixed folder of --disk, put in as a text names it (Isolated). To be
    // asked after a file statement or requireFirmDisk has found the disk.
    std::string diskName() const;

private:
    GameState* state_;
    RemovableDrive* drive_;
    FolderDrive* folders_;
    Operator* operator_;
    const FileLayer* files_;
};

// Makes the drive drive a: of the game: the file layer asks it where the disk
// is, and every command's session lends it the operator. The drive must
// outlive the state's use of it.
void UseRemovableDrive(GameState& state, RemovableDrive& drive);

// Makes each firm's own folder drive a: of the game, in the same way.
void UseFolderDrive(GameState& state, FolderDrive& drive);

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
    std::optional<std::size_t> ChooseDisk(const std::string& caption,
                                          const std::function<std::vector<DiskOption>()>& disks) override;
    bool Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton) override;

    // The firm whose disk is due; 0 while the parameters file is.
    void expectFirm(int firm);
    // The same, for a command that makes the firm's disk anew ("Initialize",
    // a re-issue): a firm's folder of --folders that is missing is made.
    void expectNewFirmDisk(int firm);
    // Firms 1 to firm have their files of this command on their disks: this
    // round's result file, or their initialization. A wait cancelled from now
    // on says so and asks before the command stops.
    void resultsWritten(int firm);
    void firmInitialized(int firm);
    // See RemovableDrive::requireFirmDisk; raises "No disk in drive a:" when
    // the operator cancels. With the firms' folders see
    // FolderDrive::requireFirmDisk.
    void requireFirmDisk(const RemovableDrive::FirmFileRule& rule, bool offerUseThisDisk);

    // The disk in drive a: as the operator knows it: the stick's label (its
    // folder where it has none), the due firm's folder of --folders, or the
    // fixed folder of --disk. To be asked after a file statement or
    // requireFirmDisk has found the disk.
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

// For the length of one command: lends the command's operator to the
// removable drive, where the game has one, and tells the drive of every
// dismissed notice and of every firm whose files are written; the command
// talks to the operator through it. Without a removable drive (drive a: is a
// fixed folder) it passes everything on and checks nothing.
#pragma once

#include "game/operator.h"
#include "game/removable_drive.h"

class FileLayer;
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
    // Firms 1 to firm have their files of this command on their disks: this
    // round's result file, or their initialization. A wait cancelled from now
    // on says so and asks before the command stops.
    void resultsWritten(int firm);
    void firmInitialized(int firm);
    // See RemovableDrive::requireFirmDisk; raises "No disk in drive a:" when
    // the operator cancels.
    void requireFirmDisk(const RemovableDrive::FirmFileRule& rule, bool offerUseThisDisk);

    // The disk in drive a: as the operator knows it: the stick's label (its
    // folder where it has none), or the fixed folder of --disk. To be asked
    // after a file statement or requireFirmDisk has found the disk.
    std::string diskName() const;

private:
    GameState* state_;
    RemovableDrive* drive_;
    Operator* operator_;
    const FileLayer* files_;
};

// Makes the drive drive a: of the game: the file layer asks it where the disk
// is, and every command's session lends it the operator. The drive must
// outlive the state's use of it.
void UseRemovableDrive(GameState& state, RemovableDrive& drive);

#include "game/drive_session.h"

#include "game/files/file_layer.h"
#include "game/folder_drive.h"
#include "game/state.h"
#include "game/written_firms.h"

DriveSession::DriveSession(GameState& state, Operator& op)
    : state_(&state), drive_(state.removableDrive), folders_(state.folderDrive), operator_(&op), files_(&state.files)
{
    if (drive_ != nullptr)
        drive_->setOperator(&op);
}

DriveSession::~DriveSession()
{
    // Between commands the folder due is the parameters file's, where every
    // command begins.
    if (folders_ != nullptr)
        folders_->setDueFirm(0, MissingFolder::Refused);
    if (drive_ == nullptr)
        return;
    drive_->setOperator(nullptr);
    drive_->setStopText({});
}

void DriveSession::ShowNotice(const std::string& text)
{
    operator_->ShowNotice(text);
    if (drive_ != nullptr)
        drive_->noticeDismissed();
}

std::string DriveSession::AskText(const std::string& caption, const std::string& prompt, const std::string& defaultText)
{
    return operator_->AskText(caption, prompt, defaultText);
}

DiskWaitEnd DriveSession::WaitForDisk(const std::string& text, bool offerUseThisDisk, const std::string& stopText,
                                      const std::function<bool()>& arrived)
{
    return operator_->WaitForDisk(text, offerUseThisDisk, stopText, arrived);
}

std::optional<std::size_t> DriveSession::ChooseDisk(const std::string& caption,
                                                    const std::function<std::vector<DiskOption>()>& disks)
{
    return operator_->ChooseDisk(caption, disks);
}

bool DriveSession::Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton)
{
    return operator_->Confirm(text, yesButton, noButton);
}

void DriveSession::expectFirm(int firm)
{
    if (drive_ != nullptr)
        drive_->setDueFirm(firm);
    if (folders_ != nullptr)
        folders_->setDueFirm(firm, MissingFolder::Refused);
}

void DriveSession::expectNewFirmDisk(int firm)
{
    if (drive_ != nullptr)
        drive_->setDueFirm(firm);
    if (folders_ != nullptr)
        folders_->setDueFirm(firm, MissingFolder::Made);
}

void DriveSession::resultsWritten(int firm)
{
    if (drive_ != nullptr)
        drive_->setStopText(WrittenFirmsText(FirmWork::RoundResults, firm, state_->firmCount));
}

void DriveSession::firmInitialized(int firm)
{
    if (drive_ != nullptr)
        drive_->setStopText(WrittenFirmsText(FirmWork::Initialization, firm, state_->firmCount));
}

void DriveSession::requireFirmDisk(const RemovableDrive::FirmFileRule& rule, bool offerUseThisDisk)
{
    if (folders_ != nullptr) {
        folders_->requireFirmDisk(state_->files, rule, offerUseThisDisk, *operator_);
        return;
    }
    if (drive_ == nullptr)
        return;
    if (!drive_->requireFirmDisk(rule, offerUseThisDisk))
        throw FileFailure(FileErrorCode::NoDisk);
}

std::string DriveSession::diskName() const
{
    if (folders_ != nullptr)
        return folders_->dueFolder();
    if (drive_ == nullptr)
        return files_->diskDirectory();
    const std::optional<RemovableDisk>& disk = drive_->chosenDisk();
    if (!disk)
        return "drive a:";
    return disk->label.empty() ? disk->folder : disk->label;
}

void UseRemovableDrive(GameState& state, RemovableDrive& drive)
{
    state.removableDrive = &drive;
    state.files.setDiskLocator(&drive);
}

void UseFolderDrive(GameState& state, FolderDrive& drive)
{
    state.folderDrive = &drive;
    state.files.setDiskLocator(&drive);
}

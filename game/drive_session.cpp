#include "game/drive_session.h"

#include "game/files/file_layer.h"
#include "game/state.h"
#include "game/written_firms.h"

DriveSession::DriveSession(GameState& state, Operator& op)
    : state_(&state), drive_(state.removableDrive), operator_(&op), files_(&state.files)
{
    if (drive_ != nullptr)
        drive_->setOperator(&op);
}

DriveSession::~DriveSession()
{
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
    if (drive_ == nullptr)
        return;
    if (!drive_->requireFirmDisk(rule, offerUseThisDisk))
        throw FileFailure(FileErrorCode::NoDisk);
}

std::string DriveSession::diskName() const
{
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

#include "game/drive_session.h"

#include "game/files/file_layer.h"
#include "game/folder_drive.h"
#include "game/market_book.h"
#include "game/outside_text.h"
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
    drive_->setWritten({});
    drive_->setDueFirm(0);
    drive_->setPreferredMarket(std::nullopt);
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

std::optional<std::size_t> DriveSession::ChooseDisk(const std::string& caption, const std::string& stopText,
                                                    const std::function<std::vector<DiskOption>()>& disks)
{
    return operator_->ChooseDisk(caption, stopText, disks);
}

bool DriveSession::ShowNoticeWithCancel(const std::string& text)
{
    const bool goOn = operator_->ShowNoticeWithCancel(text);
    if (goOn && drive_ != nullptr)
        drive_->noticeDismissed();
    return goOn;
}

std::optional<std::size_t> DriveSession::ChooseMarket(const std::string& caption,
                                                      const std::vector<std::string>& markets)
{
    return operator_->ChooseMarket(caption, markets);
}

bool DriveSession::Confirm(const std::string& text, const std::string& yesButton, const std::string& noButton)
{
    return operator_->Confirm(text, yesButton, noButton);
}

void DriveSession::expectFirm(int firm)
{
    if (drive_ != nullptr) {
        drive_->setDueFirm(firm, ParametersUse::Read);
        if (firm == 0 && state_->marketBook != nullptr)
            drive_->setPreferredMarket(state_->marketBook->marketInPlay());
    }
    if (folders_ != nullptr)
        folders_->setDueFirm(firm, MissingFolder::Refused);
}

void DriveSession::expectNewFirmDisk(int firm)
{
    if (drive_ != nullptr)
        drive_->setDueFirm(firm, ParametersUse::Write);
    if (folders_ != nullptr)
        folders_->setDueFirm(firm, MissingFolder::Made);
}

void DriveSession::resultsWritten(int firm)
{
    if (drive_ != nullptr)
        drive_->setWritten({FirmWork::RoundResults, firm, state_->firmCount, state_->marketName});
}

void DriveSession::firmInitialized(int firm)
{
    if (drive_ != nullptr)
        drive_->setWritten({FirmWork::Initialization, firm, state_->firmCount, state_->marketName});
}

void DriveSession::requireFirmDisk(const RemovableDrive::FirmFileRule& rule, WrongDiskUse use,
                                   const std::string& market)
{
    if (folders_ != nullptr) {
        folders_->requireFirmDisk(state_->files, rule, use != WrongDiskUse::Never, *operator_);
        return;
    }
    if (drive_ == nullptr)
        return;
    if (!drive_->requireFirmDisk(rule, use, market))
        throw FileFailure(FileErrorCode::NoDisk);
}

std::string DriveSession::diskName() const
{
    if (folders_ != nullptr)
        return Isolated(folders_->dueFolder());
    if (drive_ == nullptr)
        return Isolated(files_->diskDirectory());
    const std::optional<RemovableDisk>& disk = drive_->chosenDisk();
    if (!disk)
        return "drive a:";
    return Isolated(RemovableDrive::NameOf(*disk));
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

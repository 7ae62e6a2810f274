/*
 * Forwards every question to the operator unchanged and passes the command's progress to the
 * drive, adding what the drive needs from the game state. The constructor and destructor bracket
 * the time for which the drive has the operator on loan. The session holds plain pointers, so the
 * state, its drive and the operator must outlive it.
 */
#include "game/drive_session.h"

#include "game/command_stopped.h"
#include "game/state.h"
#include "game/written_firms.h"

DriveSession::DriveSession(GameState& state, Operator& op) : state_(&state), drive_(&state.drive()), operator_(&op)
{
    drive_->lendOperator(op);
}

DriveSession::~DriveSession()
{
    // Runs also when an exception ends the command, so the loan never outlasts the session.
    drive_->takeOperatorBack();
}

void DriveSession::ShowNotice(const std::string& text)
{
    operator_->ShowNotice(text);
    // The drive hears of the notice only once the operator's call has returned; if that throws,
    // nothing is reported.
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
    // A cancelled notice is not reported to the drive as dismissed.
    if (goOn)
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
    drive_->expectFirm(firm, state_->marketBook);
}

void DriveSession::expectNewFirmDisk(int firm)
{
    drive_->expectNewFirmDisk(firm);
}

void DriveSession::resultsWritten(int firm)
{
    // The firm count and market name are taken from the state at this moment, so both must be set
    // before the first firm is reported.
    drive_->setWritten({FirmWork::RoundResults, firm, state_->firmCount, state_->marketName});
}

void DriveSession::firmInitialized(int firm)
{
    drive_->setWritten({FirmWork::Initialization, firm, state_->firmCount, state_->marketName});
}

void DriveSession::requireFirmDisk(const FirmFileRule& rule, WrongDiskUse use, const std::string& market)
{
    drive_->requireFirmDisk(state_->files, rule, use, market);
}

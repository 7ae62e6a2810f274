/*
 * Answers each operator request at once with a fixed value, keeping no state between calls and
 * never invoking the callbacks it is handed.
 */
#include "game/silent_operator.h"

void SilentOperator::ShowNotice(const std::string&) {}

std::string SilentOperator::AskText(const std::string&, const std::string&, const std::string& defaultText)
{
    return defaultText;
}

DiskWaitEnd SilentOperator::WaitForDisk(const std::string&, bool, const std::string&, const std::function<bool()>&)
{
    // The arrived test is not consulted, so even a disk already in place ends the wait as
    // cancelled.
    return DiskWaitEnd::Cancelled;
}

std::optional<std::size_t> SilentOperator::ChooseDisk(const std::string&, const std::string&,
                                                      const std::function<std::vector<DiskOption>()>&)
{
    return std::nullopt;
}

bool SilentOperator::ShowNoticeWithCancel(const std::string&)
{
    // True here means the notice was passed, not cancelled.
    return true;
}

std::optional<std::size_t> SilentOperator::ChooseMarket(const std::string&, const std::vector<std::string>&)
{
    return std::nullopt;
}

bool SilentOperator::Confirm(const std::string&, const std::string&, const std::string&)
{
    return false;
}

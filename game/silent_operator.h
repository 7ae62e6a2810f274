// An operator nobody sits at: every notice passes unseen, every question
// keeps its default text or is answered no, a wait for a disk is cancelled at
// once and no disk or market is chosen. For runs that must go through without a person, such as a
// replayed round; it never blocks and never looks at a disk.
#pragma once

#include "game/operator.h"

class SilentOperator final : public Operator {
public:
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
};

// What stays as it is when a command stops between two firms.
#include "game/written_firms.h"

#include <gtest/gtest.h>

namespace {

TEST(WrittenFirmsText, NamesTheFirmsDoneAndTheOthers)
{
    struct Case {
        FirmWork work;
        // Firms are numbered from 1 and done in order, so this is also the number of the last firm
        // done; the others run from done + 1 to count. With 3 of 10 done, firms 4 to 10 are left.
        int done;
        int count;
        std::string text;
    };
    // The wording follows the size of each group: one firm takes a singular verb, two are joined
    // by "and", three or more become a range with "to". When done equals count, the second clause
    // is dropped.
    const Case cases[] = {
        {FirmWork::RoundResults, 1, 3, "Firm 1 has this round's results; firms 2 and 3 keep the last round's."},
        {FirmWork::RoundResults, 1, 2, "Firm 1 has this round's results; firm 2 keeps the last round's."},
        {FirmWork::RoundResults, 2, 3, "Firms 1 and 2 have this round's results; firm 3 keeps the last round's."},
        {FirmWork::RoundResults, 3, 10, "Firms 1 to 3 have this round's results; firms 4 to 10 keep the last round's."},
        {FirmWork::RoundResults, 2, 2, "Firms 1 and 2 have this round's results."},
        {FirmWork::Initialization, 1, 3, "Firm 1 is initialized; firms 2 and 3 are not."},
        {FirmWork::Initialization, 2, 3, "Firms 1 and 2 are initialized; firm 3 is not."},
        {FirmWork::Initialization, 9, 10, "Firms 1 to 9 are initialized; firm 10 is not."},
        {FirmWork::Initialization, 1, 1, "Firm 1 is initialized."},
        // Before the first firm nothing is said: Cancel ends at once.
        {FirmWork::RoundResults, 0, 3, ""},
        {FirmWork::Initialization, 0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A mismatch does not end the loop, so one run reports every failing row.
        EXPECT_EQ(WrittenFirmsText(c.work, c.done, c.count), c.text);
    }
}

} // namespace

// What the operator is told after "Stop": what stays, and how to go on.
#include "game/command_stopped.h"

#include <gtest/gtest.h>

namespace {

// The text depends on the kind of work, on how many firms are left and on whether the round has a
// number.
TEST(StoppedText, SaysWhatStaysAndWhatToDo)
{
    struct Case {
        // Holds the work, the last firm finished, the number of firms and the market's name. With
        // 1 and 10, firms 2 to 10 are left.
        StoppedCommand stopped;
        // Empty for an initialization, and for a round the record does not hold.
        std::optional<int> round;
        std::string text;
    };
    // Shared by the rounds that have a number, since only those can be finished from the record.
    const std::string finish = " Finish it with Results > Finish round, or hotelsim --finish.";
    // One firm left takes the singular, two are joined by "and", and more become a range. The
    // results kept are those of the round before, so round 3 names round 2 and round 1 names the
    // initialization.
    const Case cases[] = {
        {{FirmWork::RoundResults, 1, 3, "Harbour"},
         3,
         "Round 3 of Harbour stopped after firm 1: firms 2 and 3 keep round 2's results." + finish},
        {{FirmWork::RoundResults, 2, 3, "Harbour"},
         2,
         "Round 2 of Harbour stopped after firm 2: firm 3 keeps round 1's results." + finish},
        {{FirmWork::RoundResults, 1, 10, "Harbour"},
         1,
         "Round 1 of Harbour stopped after firm 1: firms 2 to 10 keep the initialization's results." + finish},
        // Not kept in the record, the round has no number and nothing to be
        // finished from.
        {{FirmWork::RoundResults, 1, 2, ""},
         std::nullopt,
         "This round of (no name) stopped after firm 1: firm 2 keeps the last round's results. The instructor's "
         "record does not hold it, so it cannot be finished: play the round again to give every firm new results."},
        {{FirmWork::Initialization, 2, 3, "Harbour"},
         std::nullopt,
         "The initialization of Harbour stopped after firm 2: firm 3 is not initialized. Initialize the market "
         "again to give every firm its files."},
        {{FirmWork::Initialization, 1, 4, "Harbour"},
         std::nullopt,
         "The initialization of Harbour stopped after firm 1: firms 2 to 4 are not initialized. Initialize the "
         "market again to give every firm its files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoppedText(c.stopped, c.round), c.text);
    }
}

} // namespace

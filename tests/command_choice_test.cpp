// Which command the results show: the round given, or else the market's last
// round that completed, with the line that says which round was passed over
// and why, and the line for a round given that kept nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/files/command_failure.h"
#include "game/files/owned_descriptor.h"
#include "record/markets/command_choice.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "tests/support/hand_made_market.h"

namespace {

// A recorded command: its folder, the status its command.txt gives, whether
// it kept its figures, and whether a program writes it now (holds the lock
// of its folder).
struct Recorded {
    const char* folder;
    const char* status;
    bool figures;
    bool held = false;
};

const Recorded Initialized{"01-initialize", "complete", true};
const Recorded FirstRound{"02-round", "complete", true};
const Recorded SecondRound{"03-round", "complete", true};

class CommandChoiceTest : public ::testing::Test {
protected:
    // A market of those commands, in a fresh record.
    MarketResults market(const std::vector<Recorded>& commands)
    {
        held.clear();
        bay.clear();
        for (const Recorded& command : commands) {
            const bool round = std::string(command.folder).ends_with("round");
            bay.command(command.folder,
                        std::string("command ") + (round ? "round" : "initialize") + "\nmarket bay\nstatus " +
                            command.status + "\n",
                        command.figures ? "firm,profit/loss\r\n1,-5\r\n" : "");
            if (command.held)
                held.push_back(*bay.record.store().lockFolder(bay.folder + "/" + command.folder));
        }
        return bay.results();
    }

    HandMadeMarket bay;
    // The locks of the commands a program writes now, as that program holds them.
    std::vector<OwnedDescriptor> held;
};

TEST_F(CommandChoiceTest, ALastRoundThatStoppedGivesWayToTheOneBefore)
{
    const Recorded interrupted{"03-round", "running", false};
    const Recorded inProgress{"03-round", "running", false, true};
    struct Case {
        const char* what;
        std::vector<Recorded> commands;
        std::optional<int> round;
        int shown;
        std::optional<std::string> note;
        bool bare;
    };
    const Case cases[] = {
        {"every round complete", {Initialized, FirstRound, SecondRound}, std::nullopt, 2, std::nullopt, false},
        {"the last round interrupted",
         {Initialized, FirstRound, interrupted},
         std::nullopt,
         1,
         "Round 2 was interrupted; showing round 1.",
         false},
        {"the interrupted round asked for",
         {Initialized, FirstRound, interrupted},
         2,
         2,
         "Round 2 was interrupted: it holds no figures.",
         true},
        // Still being played in another program: not stopped, but going on.
        {"the last round in progress",
         {Initialized, FirstRound, inProgress},
         std::nullopt,
         1,
         "Round 2 is in progress; showing round 1.",
         false},
        {"the round in progress asked for",
         {Initialized, FirstRound, inProgress},
         2,
         2,
         "Round 2 is in progress: it holds no figures yet.",
         true},
        {"the round before it asked for", {Initialized, FirstRound, interrupted}, 1, 1, std::nullopt, false},
        {"the last round failed after some firms",
         {Initialized, FirstRound, {"03-round", "incomplete", true}},
         std::nullopt,
         1,
         "Round 2 did not complete; showing round 1.",
         false},
        // Asked for, it shows the firms it kept.
        {"the failed round asked for",
         {Initialized, FirstRound, {"03-round", "incomplete", true}},
         2,
         2,
         std::nullopt,
         false},
        {"the failed round that kept nothing asked for",
         {Initialized, FirstRound, {"03-round", "incomplete", false}},
         2,
         2,
         "Round 2 did not complete: it holds no figures.",
         true},
        {"two rounds interrupted at the end",
         {Initialized, FirstRound, interrupted, {"04-round", "running", false}},
         std::nullopt,
         1,
         "Round 3 was interrupted; showing round 1.",
         false},
        {"the only round interrupted",
         {Initialized, {"02-round", "running", false}},
         std::nullopt,
         0,
         "Round 1 was interrupted; showing the initialization.",
         false},
        {"the initialization alone", {Initialized}, std::nullopt, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MarketResults results = market(c.commands);
        const ShownResults shown = ChooseShownResults(results, c.round);
        ASSERT_NE(shown.command, nullptr);
        EXPECT_EQ(shown.command->round(), c.shown);
        EXPECT_EQ(shown.note, c.note);
        EXPECT_EQ(shown.bare, c.bare);
        // The league table of a round chooses alike where there is a round.
        if (results.lastRound() == nullptr)
            continue;
        const ShownResults table = ChooseResultsCommand(results, c.round);
        EXPECT_EQ(table.command, shown.command);
        EXPECT_EQ(table.note, shown.note);
    }
}

TEST_F(CommandChoiceTest, TheLeagueTableOfAMarketWithoutARoundIsRefused)
{
    const MarketResults results = market({Initialized});
    try {
        ChooseResultsCommand(results, std::nullopt);
        ADD_FAILURE() << "no failure";
    } catch (const CommandFailure& failure) {
        EXPECT_STREQ(failure.what(), "The record of this market holds no round yet");
    }
    // Its initialization by number is its own.
    EXPECT_EQ(ChooseResultsCommand(results, 0).command->round(), 0);
}

} // namespace

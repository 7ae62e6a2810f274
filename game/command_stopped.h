// The operator chose "Stop" after the command had written some firms' files:
// the command ends there as a failure would, but nothing went wrong, so the
// operator is told what stays and what to do next instead of an error. It
// says nothing of the record; the caller adds the round's number where it
// knows it.
#pragma once

#include <optional>
#include <string>

#include "game/files/command_failure.h"
#include "game/written_firms.h"

// How far a command got when the operator stopped it.
struct StoppedCommand {
    FirmWork work = FirmWork::RoundResults;
    int firmsDone = 0;
    int firmCount = 0;
    std::string market;

    bool operator==(const StoppedCommand&) const = default;
};

class CommandStopped : public CommandFailure {
public:
    // Its text, as the record keeps it: "Stopped by the operator. Firm 1 has
    // this round's results; firms 2 and 3 keep the last round's."
    explicit CommandStopped(StoppedCommand stopped);

    const StoppedCommand& stopped() const { return stopped_; }

private:
    StoppedCommand stopped_;
};

// What the operator is told after "Stop": "Round 3 of Harbour stopped after
// firm 1: firms 2 and 3 keep round 2's results. Finish it with Results >
// Finish round, or hotelsim --finish." (round: the round's number as the
// record counts it; where it is not known, the record holds no round to
// finish, and the line says to play it again), or for "Initialize" "The
// initialization of Harbour stopped after firm 1: firms 2 and 3 are not
// initialized. Initialize the market again to give every firm its files."
std::string StoppedText(const StoppedCommand& stopped, std::optional<int> round);

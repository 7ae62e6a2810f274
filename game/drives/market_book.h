// What the instructor's record can tell a command about the markets it holds,
// without the command knowing the record, which lies in a layer above: where
// the market of a disk stands, for a question that names it; which market is
// in play; and, for a round, which market of the record it plays. The record
// implements it; a game state without one (tests, a round finished in
// memory) asks it nothing.
#pragma once

#include <optional>
#include <string>

#include "game/drives/disk_holding.h"

class Operator;

// The market of the record that a disk belongs to, as a question names it.
struct DiskStanding {
    // The record's own name for the market, which tells apart two of one
    // name; empty where the record cannot tell which market that is.
    std::string market;
    // Where it stands: "round 3 played 10:42", "initialized 10:40", "round 3
    // stopped after firm 1"; empty with market.
    std::string standing;
};

class MarketBook {
public:
    virtual ~MarketBook() = default;

    // The market the disk belongs to, of those the record held before the
    // running command: the market that command is writing is never a disk's
    // earlier market.
    virtual DiskStanding standing(const DiskHolding& holding) = 0;

    // The name of the market in play, for choosing among the disks of firm 1
    // while the parameters file is due; nothing where the record holds none.
    virtual std::optional<std::string> marketInPlay() = 0;

    // A round read the parameters file of this market from the disk in the
    // folder: the record settles which of its markets the round plays,
    // asking the operator where markets share the name and the disk does not
    // tell them apart. Throws CommandFailure, before the round has written
    // anything, where it cannot be settled, and where the record holds
    // markets of that name but none with firmCount firms ("The parameters
    // file says 2 firms; market Harbour has 3").
    virtual void roundPlays(const std::string& market, int firmCount, const std::string& diskFolder, Operator& op) = 0;
};

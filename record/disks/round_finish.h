// A round that stopped after its decision pass, finished with the same figures:
// computed again in memory from its recorded parameters, balance file and
// seeds, checked against the copies it kept whole, the rest written through
// drive a: as the round writes them. Its command becomes complete; none is new.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "record/store/record_files.h"
#include "round/round_figures.h"

class MarketRecord;
class Operator;
struct GameState;
struct MarketEntry;

// What finishing the round does, worked out and checked before any disk is
// touched.
struct RoundFinish {
    std::string commandFolder;
    CommandDescription description;         // as its command.txt says now
    std::string marketName;                 // as the recorded parameters name it
    std::string title;                      // "Round 3 of market 'bay'"
    int round = 0;                          // 3 for that round, as --round counts
    std::vector<int> written;               // firms whose result file the record keeps whole, and equal
    std::vector<int> remaining;             // firms whose result file is still to be written
    std::map<int, std::string> resultFiles; // every firm's result file as the whole round writes it
    RoundFigures figures;                   // the round's share and guests of every firm
};

// The finish of the market's last command. Throws CommandFailure with the
// operator's text where there is nothing to finish (no round, a complete one,
// one that stopped before its decisions were all drawn), where the round
// cannot be computed again, and where it computes a file other than a copy
// the record keeps whole; RecordFailure where the record cannot be read.
RoundFinish PlanRoundFinish(const MarketRecord& record, const MarketEntry& market);

// The finish of the market's last round where it stopped part-way: some firms
// have its result files and the others not. Nothing where it has nothing to
// finish or no firm has its results yet (it is played again then).
std::optional<RoundFinish> PartwayRound(const MarketRecord& record, const MarketEntry& market);

// "Round 3 stopped after firm 1. Finish it, or play it again from the start
// (new results for every firm)?", the question before a round is played
// again over one that stopped part-way.
std::string PartwayQuestion(const RoundFinish& finish);

struct RoundFinishOutcome {
    // "Round 3 of market 'bay' is finished: resultfile2, resultfile3 written;
    // resultfile1 was written before."
    std::string summary;
    // What the record could not keep, as a sentence; the disks have their files.
    std::optional<std::string> recordProblem;
};

// Writes the remaining result files to drive a:, each after the round's
// notice ("Computing and writing students resultfile N now") and the round's
// check of the disk's firm file, and keeps each copy in the record as soon as
// it is in place. On a disk whose firm file names no firm of this market it
// asks before it writes over a result file that holds other bytes, as a
// re-issue does; "Keep it" ends it there; then completes the command: the list of all result files,
// figures.csv for every firm and "status complete". A failure on a disk ends
// it with the files written so far kept and listed, so it can be run again;
// so does "Stop" after a cancelled wait (CommandStopped). The game state takes
// the round's market name and number of firms, as the round reads them.
RoundFinishOutcome FinishRound(GameState& state, Operator& op, const MarketRecord& record, const RoundFinish& finish);

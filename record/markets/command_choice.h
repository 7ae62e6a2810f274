// Which recorded command the record's modes work on: the market in play
// unless one is named, and its last command (for the results, the last that
// completed, with a line that says so), or the round given. Choosing is apart
// from what is done with the choice, so that the window and the command line
// share it. It reads the record and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/drives/disk_holding.h"

class MarketCommand;
class MarketRecord;
class MarketResults;
struct MarketEntry;

// The market the record's modes work on: the one named (by its name where no
// other market has it, else by its name spelled alike where none has the
// very bytes, see SpelledAlike, or by its folder's name), else the market in play
// (see FindMarketInPlay; disks: what the disks in drive a: hold). Throws
// CommandFailure with the operator's text when there is none, and where
// markets share the name and nothing tells them apart (SharedNameText).
MarketEntry ChooseRecordedMarket(const MarketRecord& record, const std::optional<std::string>& market,
                                 const std::vector<DiskHolding>& disks = {});

// The market's last command unless a round is given (round 0 is its
// "Initialize", round 1 its first round). Throws CommandFailure with the
// operator's text when there is none.
const MarketCommand& ChooseCommand(const MarketResults& results, std::optional<int> round);
// The command the results show (the text form, the PDF, the CSV and the
// projector), and the line that tells why it is not the one looked for:
// "Round 2 was interrupted; showing round 1.", or for a round given that
// kept no figures "Round 2 was interrupted: it holds no figures." ("did not
// complete" for a round that failed; "Round 2 is in progress; ..." and
// "...: it holds no figures yet." for one that a program plays now).
struct ShownResults {
    const MarketCommand* command = nullptr;
    std::optional<std::string> note;
    // The command is a round that stopped before it kept any figures, as the
    // note says: it has no table, chart or page of its own.
    bool bare = false;
};

// The command given by its round (see ChooseCommand); without one, the
// market's last command where it completed, else the last before it that
// did, said in the note (the initialization where no round completed).
// Throws CommandFailure with the operator's text where the market has no
// command or no such round.
ShownResults ChooseShownResults(const MarketResults& results, std::optional<int> round);
// The same for the league table of a round: a market with no round yet is
// refused.
ShownResults ChooseResultsCommand(const MarketResults& results, std::optional<int> round);

// The folder of the command ChooseCommand gives in the market that
// ChooseRecordedMarket gives.
std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round, const std::vector<DiskHolding>& disks = {});

// The folder of the market that holds a command's folder.
std::string MarketFolderOf(const std::string& commandFolder);

// Which recorded command the record's modes work on: the market in play
// unless one is named, and its last command, or the round given. Choosing is
// apart from what is done with the choice, so that the window and the
// command line share it. It reads the record and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/disk_holding.h"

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
// The same for the results: without a round, the market's last round.
const MarketCommand& ChooseResultsCommand(const MarketResults& results, std::optional<int> round);

// The folder of the command ChooseCommand gives in the market that
// ChooseRecordedMarket gives.
std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round, const std::vector<DiskHolding>& disks = {});

// The folder of the market that holds a command's folder.
std::string MarketFolderOf(const std::string& commandFolder);

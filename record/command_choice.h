// Which recorded command the record's modes work on: the newest market unless
// one is named, and its last command, or the round given. Choosing is apart
// from what is done with the choice, so that the window and the command line
// share it. It reads the record and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/disk_holding.h"

class MarketRecord;
struct MarketEntry;
struct CommandEntry;

// The market the record's modes work on: the one named (by its name where no
// other market has it, or by its folder's name), else the market in play
// (see FindMarketInPlay; disks: what the disks in drive a: hold). Throws
// CommandFailure with the operator's text when there is none, and where
// markets share the name and nothing tells them apart (SharedNameText).
MarketEntry ChooseRecordedMarket(const MarketRecord& record, const std::optional<std::string>& market,
                                 const std::vector<DiskHolding>& disks = {});

// The folder of the chosen command: the market as ChooseRecordedMarket
// chooses it, and its last command unless a round is given (round 0 is its
// "Initialize", round 1 its first round). Throws CommandFailure with the
// operator's text when there is none.
std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round, const std::vector<DiskHolding>& disks = {});

// The same for the results: without a round, the market's last round.
std::string ChooseResultsCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                 std::optional<int> round, const std::vector<DiskHolding>& disks = {});

// The command's number as --round counts: N for the market's Nth round (a
// round stopped part-way counts too), 0 for its initialization and for a
// folder that is none of its commands.
int RoundNumber(const MarketRecord& record, const std::string& marketFolder, const std::string& commandFolder);
// The same among the market's commands as already read.
int RoundNumber(const std::vector<CommandEntry>& commands, const std::string& commandFolder);

// The folder of the market that holds a command's folder.
std::string MarketFolderOf(const std::string& commandFolder);

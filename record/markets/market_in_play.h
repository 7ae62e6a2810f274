// Which market of the instructor's record the class plays now: the market of
// the disks in drive a: where they name one that the record can tell apart
// from the others (by its name and, where markets share it, by the bytes of
// the disk's result file against the record's latest copy), else the market
// of the last command that wrote a disk file, as the record notes it. Where
// markets share that name, nothing guesses between them: they all come back,
// for the operator to choose. It reads the record and what the disks hold; it
// writes only the note of the last market played.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/drives/disk_holding.h"
#include "game/operator.h"
#include "record/store/market_record.h"

struct MarketInPlay {
    // The market in play, where it is settled.
    std::optional<MarketEntry> market;
    // Where it is not: the markets of one name it could be (two or more),
    // oldest first. Both empty where the record holds no market.
    std::vector<MarketEntry> sameName;
};

// disks: what the disks in drive a: hold now, each naming a firm.
MarketInPlay FindMarketInPlay(const MarketRecord& record, const std::vector<DiskHolding>& disks);

// The markets of the record that the disk may belong to, by the name and the
// number of firms of its firm file and, where several have those, by its
// result file against each one's latest whole copy; none where the record
// holds no market of that name.
std::vector<MarketEntry> MarketsOfDisk(const MarketRecord& record, const std::vector<MarketEntry>& markets,
                                       const DiskHolding& disk);

// The market of the last command that wrote a disk file, where the record
// notes one that is there; else the newest with a name, else the newest;
// nothing where there is no market.
std::optional<MarketEntry> LastMarketPlayed(const MarketRecord& record, const std::vector<MarketEntry>& markets);

// Notes that a command of the market in that folder writes the disks now.
// Throws RecordFailure.
void NoteMarketPlayed(const MarketRecord& record, const std::string& marketFolder);

// When a market was started and how far it went: "started 16 Dec 2026
// 09:40, 2 rounds played".
std::string MarketStartText(const MarketRecord& record, const MarketEntry& market);
// One market as a choice among markets of one name shows it: "market,
// started 16 Dec 2026 09:40, 2 rounds played".
std::string MarketChoiceText(const MarketRecord& record, const MarketEntry& market);

// What the text mode and the record's modes say where markets share a name:
// "The record holds 2 markets named 'market': 20261216-094000-market (started
// 16 Dec 2026 09:40, 2 rounds played) and 20261216-100500-market (started 16
// Dec 2026 10:05, 4 rounds played). Pick one with --market and its folder's
// name".
std::string SharedNameText(const MarketRecord& record, const std::vector<MarketEntry>& markets);

// The question in the window: "The record holds 2 markets named 'market'.
// Which one is it?".
std::string SharedNameQuestion(const std::vector<MarketEntry>& markets);

// The market the results window opens at: the market in play, as its
// folder's name, which the operator picks where markets share a name;
// nothing where the record holds none, or where the operator picks none. A
// record that cannot be read is no failure here: the window says in its
// heading what it cannot read.
std::optional<std::string> MarketToShow(const MarketRecord& record, const std::vector<DiskHolding>& disks,
                                        Operator& op);

// Asks the operator which of the markets of one name is meant, each named by
// MarketChoiceText; nothing where the operator picks none (the text mode
// never does).
std::optional<MarketEntry> AskWhichMarket(const MarketRecord& record, const std::vector<MarketEntry>& markets,
                                          Operator& op);

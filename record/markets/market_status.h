// Where the class stands, as one line for the main window: the market in play
// and its last command, when it was played or where it stopped. It reads the
// record and writes nothing.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "game/drives/disk_holding.h"

class MarketRecord;
struct MarketEntry;

// "round 3 played 10:42", "round 3 stopped after firm 1", "initialized
// 10:40", with the day where it is not today's ("played 15 Dec 10:42"), in
// the local time zone; "nothing played yet".
std::string MarketStanding(const MarketRecord& record, const MarketEntry& market, std::time_t now);

// "Seaside: round 3 played 10:42", "Seaside: round 3 stopped after firm 1",
// "Seaside: initialized 10:40", for the market in play (see
// FindMarketInPlay; disks: what the disks in drive a: hold); "(no name)" for
// a market without a name. Where markets share the name and none is settled,
// the one played last, with "market (one of 2 markets of this name): ...".
// "The record holds no market yet." for none. The market's name goes into the
// line in the form given. Throws RecordFailure where the record cannot be
// read.
std::string MarketStatusLine(const MarketRecord& record, const std::vector<DiskHolding>& disks, std::time_t now,
                             const OutsideForm& form = {});
// The same with no disk in drive a:.
std::string MarketStatusLine(const MarketRecord& record, std::time_t now, const OutsideForm& form = {});

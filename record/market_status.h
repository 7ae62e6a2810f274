// Where the class stands, as one line for the main window: the newest market
// of the record and its last command, when it was played or where it stopped.
// It reads the record and writes nothing.
#pragma once

#include <ctime>
#include <string>

#include "game/outside_text.h"

class MarketRecord;

// "Seaside: round 3 played 10:42", "Seaside: round 3 stopped after firm 1",
// "Seaside: initialized 10:40", with the day where it is not today's
// ("played 15 Dec 10:42"), in the local time zone; "(no name)" for a market
// without a name, which is passed over for the newest with one. "The record
// holds no market yet." for none. The market's name goes into the line in the
// form given. Throws RecordFailure where the record cannot be read.
std::string MarketStatusLine(const MarketRecord& record, std::time_t now, const OutsideForm& form = {});

// A market of the instructor's record written by hand, for the tests of what
// reads a market's results: market "bay" in a record of its own in a scratch
// folder, and each command's folder as the test gives it. It writes the files
// directly, without the record's code, and plays nothing.
#pragma once

#include <string>

#include "game/files/posix_file_system.h"
#include "record/markets/market_results.h"
#include "record/store/market_record.h"
#include "tests/support/scratch_directory.h"

class HandMadeMarket {
public:
    // The market's folder and market.txt, without a command.
    HandMadeMarket();

    // The folder of the command of that name with its command.txt (none where
    // description is empty) and its figures.csv (none where figures is
    // empty).
    void command(const std::string& name, const std::string& description, const std::string& figures = "") const;
    // The record again as it was made: the market without a command.
    void clear() const;
    // The market as the record reads it; the object must outlive them.
    MarketResults results() const { return MarketResults(record, record.markets().back()); }

    ScratchDirectory scratch;
    PosixFileSystem posix;
    // The market's folder.
    std::string folder = scratch.file("record/20261216-071005-bay");
    MarketRecord record{posix, scratch.file("record")};
};

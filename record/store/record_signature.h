// A cheap fingerprint of the instructor's record, to tell a window that the
// record changed since it last looked: the market folders, the names in each
// (its market.txt and command folders), and the names and command.txt of each
// market's last command, which a command rewrites at every step and last of
// all, and while that is unfinished whether a program still holds its lock.
// It reads through the RecordStore as outside input, never throws, and reads
// no figures; what the record means is MarketRecord's.
#pragma once

#include <optional>
#include <string>
#include <vector>

class MarketRecord;

struct MarketSignature {
    std::string folder; // full path
    // The names in the market's folder, and in its last command's, sorted.
    std::vector<std::string> names;
    std::vector<std::string> lastCommandNames;
    // The last command's command.txt; nothing where it has none yet.
    std::optional<std::string> lastDescription;
    // Not finished, and a program holds its lock: it is going on. A program
    // that is stopped lets the lock go and changes no file.
    bool lastInProgress = false;
    // Why the market could not be looked at, where it could not.
    std::string problem;

    bool operator==(const MarketSignature&) const = default;
};

struct RecordSignature {
    // By folder, in the order of their names.
    std::vector<MarketSignature> markets;
    std::string problem;

    bool operator==(const RecordSignature&) const = default;
};

// Looks at the record as it is now: a few folder listings and one small file
// per market, no figures.
RecordSignature ReadRecordSignature(const MarketRecord& record);

// What differs between two looks at the record.
struct RecordChange {
    // The list of markets may have changed: a folder or its market.txt came
    // or went, or the record could (or could no longer) be read.
    bool marketList = false;
    // The folders of the markets whose commands changed, or which came or went.
    std::vector<std::string> markets;

    bool any() const { return marketList || !markets.empty(); }
    bool touches(const std::string& marketFolder) const;
};

RecordChange CompareRecordSignatures(const RecordSignature& before, const RecordSignature& after);

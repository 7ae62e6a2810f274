// What a firm's stick should hold now in a recorded market: its firm file from
// the market's initialization (and, for the first firm, the parameters file,
// which went to that firm's stick), and its latest result file, from the
// latest command that kept a whole copy of it. It reads the record only.
#pragma once

#include <string>
#include <vector>

#include "record/store/record_files.h"

class MarketRecord;
class MarketResults;
struct MarketEntry;

// One file of the stick and the command whose copy of it is meant.
struct StickFile {
    std::string commandFolder;
    int round = 0;     // that command as --round counts it: 0 for the initialization
    ListedFile listed; // as that command lists it: the firm's folder, the name, the length
};

// The files in the order the initialization wrote them: the parameters (firm
// 1 only), the firm file, then the result file, which may come from a round a
// stopped program left, and is left out where no command kept it whole.
// Throws CommandFailure where the initialization did not keep the firm's
// files whole, or the market has none.
std::vector<StickFile> LatestStickFiles(const MarketRecord& record, const MarketEntry& market, int firm);

// How many firms the market's initialization kept files for; 0 where the
// record holds no initialization of it.
int MarketFirmCount(const MarketResults& results);

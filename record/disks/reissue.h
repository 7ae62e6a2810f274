// A lost or broken disk: a firm's files written again from the record, byte
// for byte, through drive a: of the game state: one recorded command's files,
// or everything the firm's stick should hold now (stick_files.h). Choosing the
// command or market is command_choice.h's business; nothing recorded changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/firm_file.h"

class MarketCommand;
class MarketRecord;
class Operator;
struct GameState;
struct MarketEntry;

// One file a re-issue gave the disk, or kept on it.
struct ReissuedFile {
    std::string name;     // as on the disk: "resultfile2"
    int round = 0;        // the command its copy comes from: 0 for the initialization
    bool written = false; // false: the disk's own file was kept, as the operator chose
};

struct ReissueOutcome {
    int firm = 0;
    std::string disk; // the stick's label, or the folder of --disk
    std::vector<ReissuedFile> files;
    // The operator cancelled at the notice: nothing was written.
    bool cancelled = false;
    // The firm the disk's firm file names, where that is another firm and
    // stays so: nothing was written, since the disk would hold one firm's firm
    // file and another firm's results.
    std::optional<FirmFileNames> otherFirm;
};

// What a re-issue did, in one sentence: "Firm 2: firmfile, resultfile2 (round
// 3) written to FIRM2." A result file names its command, "(initialization)"
// for round 0; files kept name themselves after a semicolon ("; resultfile2
// kept as it was"), and "nothing written" says that none was. A disk of
// another firm: "Firm 2: nothing written to FIRM3, whose firmfile holds firm
// 3 of Seaside."
std::string ReissueLine(const ReissueOutcome& outcome);

// Writes the firm's files of the command (of the record's results, see
// market_results.h) again to drive a:, after a notice naming the firm, which
// the operator may cancel. Refuses a file the command did not finish
// writing, and writes nothing unless every copy could be read whole, nor on
// a disk whose firm file names another firm.
ReissueOutcome ReissueFirm(GameState& state, Operator& op, const MarketRecord& record, const MarketCommand& command,
                           int firm);

// Writes everything the firm's stick should hold now in the market, after the
// same notice: its firm file (and the parameters file for the first firm) and
// its latest result file. Before it writes over a file of the disk that holds
// other bytes, it asks ("resultfile2 on FIRM2 holds other results. Replace
// it?"); a file kept so stays as it was, and a firm file of another firm kept
// so means nothing is written. Writes nothing unless every copy could be read
// whole.
ReissueOutcome ReplaceLostStick(GameState& state, Operator& op, const MarketRecord& record, const MarketEntry& market,
                                int firm);

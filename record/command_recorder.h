// Keeps one command in the record: between begin and finish it follows the
// files (RecordingFileSystem) and the seeds (SeedLogRandom), then sorts the
// files by firm, reads their figures into figures.csv and hands all to
// MarketRecord. It never throws into a command nor changes what it does.
#pragma once

#include <optional>
#include <string>

#include "record/market_record.h"
#include "record/recording_file_system.h"
#include "record/seed_log_random.h"
#include "round/round_figures.h"

struct GameState;

class CommandRecorder {
public:
    // files must be the file system under the game state; both must outlive
    // this object. root is the record's folder.
    CommandRecorder(RecordingFileSystem& files, SeedLogRandom& random, std::string root);

    // The generator the command must draw from for its seeds to be kept.
    RandomSource& random() { return *random_; }
    // Where the round leaves its per-firm figures (share, guests).
    RoundFigures& figures() { return figures_; }
    const MarketRecord& record() const { return record_; }

    // kind is "initialize" or "round".
    void begin(const std::string& kind);
    // To be called when the command fails, before its open files are
    // abandoned: what they hold so far is kept as cut short.
    void commandFailing() { files_->cutShortOpenFiles(); }
    // Keeps the command; failure is the error text of a command that failed.
    // Returns what could not be kept, for one notice to the operator.
    std::optional<std::string> finish(const GameState& state, const std::optional<std::string>& failure);

private:
    RecordingFileSystem* files_;
    SeedLogRandom* random_;
    MarketRecord record_;
    RoundFigures figures_{};
    std::string kind_;
    std::string time_;
};

// Sorts the files a command wrote to the disks by firm, in the order the
// disks were in the drive: every file up to and including a firm's result
// file belongs to that firm (the parameters file of "Initialize" goes to the
// first firm's disk, as it was in the drive); files after the last result
// file belong to the next firm. The balance file of the working directory is
// left out: it is on no firm's disk.
std::vector<RecordedFile> FilesByFirm(const std::vector<CapturedFile>& captured);

// The figures.csv of a command: a header row, then one row per firm with a
// result file: the firm, for a round its share and guests, then every figure
// of the result file.
std::string FiguresCsv(const std::vector<RecordedFile>& files, const RoundFigures* round);

// Keeps one command in the record as it goes: between begin and finish it
// follows the files (RecordingFileSystem) and the seeds (SeedLogRandom) and
// hands each to a CommandWriter as soon as it is final, so that a command
// stopped at any point leaves a record of what its disks received. At the end
// it sorts the files by firm, reads their figures into figures.csv and writes
// the command's outcome. It never throws into a command nor changes what it
// does; what it could not keep is told once, after the command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/recording/command_writer.h"
#include "record/recording/recording_file_system.h"
#include "record/recording/seed_log_random.h"
#include "record/store/market_record.h"
#include "round/round_figures.h"

struct GameState;

class CommandRecorder {
public:
    // files must be the file system under the game state; recordSystem is the
    // one the record is written through, root the record's folder. All must
    // outlive this object.
    CommandRecorder(RecordingFileSystem& files, SeedLogRandom& random, FileSystem& recordSystem, std::string root);

    // The generator the command must draw from for its seeds to be kept.
    RandomSource& random() { return *random_; }
    // Where the round leaves its per-firm figures (share, guests).
    RoundFigures& figures() { return figures_; }
    const MarketRecord& record() const { return record_; }

    // The state is read for the market's name when the command's folder is
    // made, which is just before the first file of the disks is written: a
    // command that writes none leaves the record as it was. The state must
    // outlive the command.
    void begin(CommandKind kind, const GameState& state);
    // The round plays the market in that folder: its command goes there.
    void playsMarket(std::string marketFolder) { roundMarket_ = std::move(marketFolder); }
    // The folder of the market the running command is kept in; empty until
    // it has written a file of the disks.
    std::string marketFolder() const;
    // The round number of the command kept last, as --round counts it: 0
    // where it was none or none was kept.
    int lastRound() const;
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
    CommandKind kind_ = CommandKind::Initialize;
    std::string time_;
    std::string roundMarket_;
    const GameState* state_ = nullptr;
    std::optional<CommandWriter> writer_;
    // The first thing that could not be kept, as a sentence for the notice.
    std::optional<std::string> problem_;
    // The record could not be written: nothing more is tried for this command.
    bool stopped_ = false;
    // A file read that was too large to keep; the rest of the command is kept.
    std::optional<std::string> notCopied_;
    // The files kept so far and the firm of the last result file among them.
    std::vector<RecordedFile> kept_;
    int lastResultFirm_ = 0;
    std::vector<std::string> inputsKept_;
    // The files read and the seeds drawn before the folder was made, kept for it.
    std::vector<RecordedFile> inputsWaiting_;
    bool seedsWaiting_ = false;

    // Runs one step of writing the record, unless an earlier one failed; a
    // failure becomes the problem told after the command.
    template <typename Step>
    void keep(Step step);
    // Makes the command's folder where it is not made yet, with what was
    // read and drawn before it.
    void start();
    void fileFinished(const CapturedFile& file);
    // Keeps a copy of a file the round read, the first of each name.
    void keepInput(const std::string& name, const std::string& bytes);
    // The notice's sentence for what could not be kept.
    std::string notKept(const std::string& why) const;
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

// Writes one command into the instructor's record as the command goes: its
// folder and a command.txt that says "running" before anything else, a copy
// of each file as soon as it is in its place on the disk, the seeds as soon as
// they are drawn, and at the end the command's outcome and figures. A command
// stopped at any point so leaves a folder that reads as interrupted and whose
// listed copies are whole; while it goes, it holds the folder's lock, so that
// a reader tells it from one whose program was stopped. It throws
// RecordFailure; it never reads a disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/files/owned_descriptor.h"
#include "record/store/market_record.h"

class CommandWriter {
public:
    // The record must outlive the writer.
    explicit CommandWriter(const MarketRecord& record) : record_(&record) {}

    bool started() const { return !folder_.empty(); }
    const std::string& folder() const { return folder_; }

    // Makes the command's folder: an initialization in a new market, a round
    // in marketFolder where it is given (the market the round settled it
    // plays), else in the newest market of its name, or in a new one where
    // there is none. Notes the market as the one played last.
    void start(CommandKind kind, const std::string& marketName, const std::string& time,
               const std::string& marketFolder = std::string());
    // Takes up a command kept earlier, whose folder holds this description,
    // so that what is kept from now on joins it: a round finished later. Its
    // market becomes the one played last with the first file a disk received.
    void resume(const std::string& folder, const CommandDescription& description);
    // Keeps a file that a firm's disk received (or, with firm 0, one the
    // command read): its copy first, then the description that lists it, in
    // place of a listing of the same firm's file of that name.
    void keepFile(const RecordedFile& file);
    void keepSeeds(const std::vector<std::uint64_t>& seeds);
    // A note on the command, written with its description from now on.
    void note(const std::string& text);
    // The command's end: its figures, then its outcome, then one commit of
    // the whole record to the disk. files replaces the list of files kept, so
    // that the description ends in the command's order.
    void finish(CommandStatus status, const std::string& failure, const std::vector<RecordedFile>& files,
                const std::string& figuresCsv);
    // Lets the folder's lock go: the command is over, whether or not its end
    // could be kept. finish does it too.
    void release() { held_.reset(); }

private:
    const MarketRecord* record_;
    std::string folder_;
    CommandDescription description_;
    // The lock of the command's folder, from start to finish.
    std::optional<OwnedDescriptor> held_;
    // A resumed command's market is yet to be noted as the one played last.
    bool inPlayDue_ = false;

    std::string newMarket(const std::string& marketName) const;
    void writeDescription() const;
};

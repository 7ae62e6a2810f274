// The instructor's record as it lies on disk: under its root, a folder per
// market (the time of its "Initialize" and its name) holding a numbered folder
// per command ("01-initialize", "02-round", ...). It finds and reads those
// folders as outside input, through a RecordStore; writing a command is
// CommandWriter's, gathering what a command wrote CommandRecorder's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "record/store/record_files.h"
#include "record/store/record_store.h"

class FileSystem;

// One file kept for a firm (firm 0: a file the command read, such as the
// parameters or the balance file), with its name on the disk.
struct RecordedFile {
    int firm = 0;
    std::string name;
    std::string bytes;
    bool complete = true; // closed without a failure and in its place
};

struct MarketEntry {
    std::string folder; // full path
    std::string name;
    std::string initialized; // when it was made, to the second, as 2026-12-16T03:43:19Z
    std::string created;     // the same to the nanosecond where it was kept so
    std::uint64_t sequence = 0;
};

struct CommandEntry {
    std::string folder; // full path
    int number = 0;     // 1 for the first command of the market
    CommandKind kind = CommandKind::Initialize;
    bool complete = false;    // false also when the folder's description is missing
    bool interrupted = false; // its description still says "running"
    // Interrupted, or so it seems, while a program is still writing it: that
    // program holds the folder's lock (see CommandWriter).
    bool inProgress = false;
    std::string failure;
    std::string time;
    // Its command.txt as read; nothing where the folder has none.
    std::optional<CommandDescription> description;
};

class MarketRecord {
public:
    // system must outlive the record; root is the record's folder, or the
    // folder of one command given to --replay.
    MarketRecord(FileSystem& system, std::string root);

    const std::string& root() const { return store_.base(); }
    const RecordStore& store() const { return store_; }

    // The markets, oldest first: by the time each was made, then by its
    // sequence number, never by the folders' names.
    std::vector<MarketEntry> markets() const;
    // The newest of the markets of that name (see MarketsNamed: "Café" finds
    // "Caf\xe9"), else the one whose folder has that name.
    std::optional<MarketEntry> findMarket(const std::string& name) const;
    // The commands of a market, in order.
    std::vector<CommandEntry> commands(const std::string& marketFolder) const;

    // The command's description as kept in its folder; nothing where there is
    // none. Reading a folder of the record that is not as the program leaves
    // it throws RecordFailure.
    std::optional<CommandDescription> describe(const std::string& commandFolder) const;
    // The bytes of a kept file: firm 0 for the files the command read.
    std::optional<std::string> fileBytes(const std::string& commandFolder, int firm, const std::string& name) const;
    // The copy of a file the description lists, read whole. A copy that is
    // missing, is no regular file, cannot be read or is not as long as the
    // listing says is lost: RecordFailure "The record has lost its copy of
    // NAME", with the copy's path.
    std::string listedCopy(const std::string& commandFolder, const ListedFile& file) const;
    std::vector<std::uint64_t> seeds(const std::string& commandFolder) const;
    // The command's figures.csv.
    std::optional<std::string> figures(const std::string& commandFolder) const;

    // The file names the record uses.
    static constexpr const char* DescriptionName = "command.txt";
    static constexpr const char* FiguresName = "figures.csv";
    static constexpr const char* SeedsName = "seeds.txt";
    static constexpr const char* MarketName = "market.txt";
    static constexpr const char* InputsFolder = "read";

    // The folder that holds a firm's files ("firm3"), or the files read ("read").
    static std::string firmFolder(int firm);
    // "12-round" gives 12 and a round; anything else gives 0.
    static int commandNumber(const std::string& folderName, CommandKind& kind);

private:
    RecordStore store_;
};

// The markets whose name is exactly that, byte for byte (as kept: see
// KeptName), else those whose name is spelled alike (see SpelledAlike), in
// the order given; none where no name fits.
std::vector<MarketEntry> MarketsNamed(const std::vector<MarketEntry>& markets, const std::string& name);

// Whether a program holds the lock of the record's folder: a command it is
// writing, or a round it is finishing. False where the folder cannot be
// opened.
bool HeldByAnother(const RecordStore& store, const std::string& folder);

// The current time in the record's form, 2026-12-16T03:43:19Z, and to the
// nanosecond, 2026-12-16T03:43:19.123456789Z.
std::string RecordTimeNow();
std::string RecordTimePrecise();

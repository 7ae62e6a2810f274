// The instructor's record on disk: under its root, a folder per market (the
// time of its "Initialize" and its name) holding a numbered folder per command
// ("01-initialize", "02-round", ...). It writes and lists those folders; it
// neither gathers what a command wrote (CommandRecorder) nor touches a disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One file kept for a firm (firm 0: a file the command read, such as the
// parameters or the balance file), with its name on the disk.
struct RecordedFile {
    int firm = 0;
    std::string name;
    std::string bytes;
    bool complete = true;  // closed without a failure
};

// Everything one command leaves in the record.
struct CommandRecord {
    std::string kind;  // "initialize" or "round"
    std::string marketName;
    std::string time;  // when the command started, UTC, as 2026-12-16T03:43:19Z
    bool complete = true;
    std::string failure;  // the error text of a command that failed
    std::vector<RecordedFile> files;
    std::vector<RecordedFile> inputs;
    std::vector<std::uint64_t> seeds;
    std::string figuresCsv;
};

struct MarketEntry {
    std::string folder;  // full path
    std::string name;
    std::string initialized;  // the time of its first command
};

struct CommandEntry {
    std::string folder;  // full path
    int number = 0;      // 1 for the first command of the market
    std::string kind;
    bool complete = false;  // false also when the folder's description is missing
    std::string failure;
    std::string time;
};

// The command's description as kept in its folder, read back.
struct CommandDescription {
    std::string kind;
    std::string marketName;
    std::string time;
    bool complete = false;
    std::string failure;
    std::vector<RecordedFile> files;  // names and completeness only; no bytes
};

class MarketRecord {
public:
    explicit MarketRecord(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }

    // Keeps the command: an "initialize" starts a new market, a round goes to
    // the newest market of its name (or starts one). Returns what could not
    // be kept, as a sentence for the operator, or nothing when all was kept.
    std::optional<std::string> keep(const CommandRecord& command) const;

    // The markets, oldest first.
    std::vector<MarketEntry> markets() const;
    // The newest market of that name, matched also by its folder's name.
    std::optional<MarketEntry> findMarket(const std::string& name) const;
    // The commands of a market, in order.
    static std::vector<CommandEntry> commands(const std::string& marketFolder);

    static std::optional<CommandDescription> describe(const std::string& commandFolder);
    // The bytes of a kept file: firm 0 for the files the command read.
    static std::optional<std::string> fileBytes(const std::string& commandFolder, int firm, const std::string& name);
    static std::vector<std::uint64_t> seeds(const std::string& commandFolder);

    // The file names the record uses.
    static constexpr const char* DescriptionName = "command.txt";
    static constexpr const char* FiguresName = "figures.csv";
    static constexpr const char* SeedsName = "seeds.txt";
    static constexpr const char* MarketName = "market.txt";
    static constexpr const char* InputsFolder = "read";

    // The folder that holds a firm's files ("firm3"), or the files read ("read").
    static std::string firmFolder(int firm);

private:
    std::string root_;
};

// The current time in the record's form, 2026-12-16T03:43:19Z.
std::string RecordTimeNow();

// The text of the record's own small files: command.txt (what a command was
// and which files it kept), market.txt (a market's name, when it was made and
// its place among the markets) and seeds.txt. Written by the program and read
// back as outside input: reading never fails, it takes what it can use and
// leaves the rest, in time linear in the text. It touches no file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/store/command_kind.h"

// One file of a command as command.txt lists it.
struct ListedFile {
    int firm = 0;
    std::string name;
    bool complete = false;
    std::optional<std::size_t> size; // the copy's length, where it is listed

    bool operator==(const ListedFile&) const = default;
};

// How far a command got, as its command.txt says.
enum class CommandStatus {
    Running, // still running, or stopped without a chance to say so
    Complete,
    Incomplete, // ended by a failure, whose text is kept
};

// What command.txt holds.
struct CommandDescription {
    std::optional<CommandKind> kind; // nothing where it names no command the program knows
    std::string marketName;
    std::string time; // when the command started, UTC, as 2026-12-16T03:43:19Z
    CommandStatus status = CommandStatus::Running;
    std::string failure; // the error text of a command that failed
    std::vector<ListedFile> files;
    // What the command passed over that the instructor may want to know.
    std::vector<std::string> notes;

    bool complete() const { return status == CommandStatus::Complete; }
    // A command left running by a program that was stopped (or that still
    // runs it): its copies are whole, its end is not known.
    bool interrupted() const { return status == CommandStatus::Running; }

    bool operator==(const CommandDescription&) const = default;
};

std::string DescriptionText(const CommandDescription& description);
CommandDescription ParseDescription(std::string_view text);

// The last listing of the firm's file of that name, which describes the copy
// that is there now; nothing where the description lists none.
std::optional<ListedFile> LastListing(const CommandDescription& description, int firm, std::string_view name);

// What market.txt holds.
struct MarketFile {
    std::string name;
    // When the market was made, UTC, to the nanosecond where it was kept so
    // (2026-12-16T03:43:19.123456789Z); older records keep whole seconds.
    std::string created;
    // One more than the highest of the markets there were when it was made;
    // 0 where older records kept none.
    std::uint64_t sequence = 0;

    bool operator==(const MarketFile&) const = default;
};

std::string MarketFileText(const MarketFile& market);
MarketFile ParseMarketFile(std::string_view text);

std::string SeedsText(const std::vector<std::uint64_t>& seeds);
// The seeds of the lines that hold one whole number and nothing else.
std::vector<std::uint64_t> ParseSeeds(std::string_view text);

// Calls take with each line of the text, without its LF (or CR LF).
template <typename Take>
void ForEachLine(std::string_view text, Take take)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        take(line);
    }
}

// A name as the record keeps it: on one line (a CR or LF becomes a blank) and
// cut to RecordLimit::NameBytes. Names are matched in this form.
std::string KeptName(std::string_view name);

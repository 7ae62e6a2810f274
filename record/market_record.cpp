/*
 * Keeps each command as a folder of plain files and reads such folders back. Under the root lies
 * one folder per market, and in it one numbered folder per command. keep() picks or makes the
 * market's folder with the help of markets(), takes the next number from commands(), writes the
 * files and puts the description last. The readers hold nothing in memory between calls but look
 * at the disk each time. The text that Description writes is what describe() parses, so the two
 * must change together.
 */
#include "record/market_record.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Why keeping failed, for the operator's notice.
struct KeepFailure {
    // Completes a sentence in keep(), which puts its own words in front and a full stop after it.
    std::string text;
};

// The typed market name may hold anything; only letters, digits, "-", "_"
// and "." (not leading) reach a folder name, so no name can climb out of the
// record or name a device.
std::string SafeFolderPart(const std::string& name)
{
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && !safe.empty());
        // Works byte by byte: "a/b" becomes "a_b", and a two-byte UTF-8 letter becomes "__". In
        // ".." the first dot is leading and turns into "_", after which the second may stay,
        // giving "_.".
        safe += plain ? c : '_';
        // Caps the part at 40 bytes, which leaves room for the time in front and a suffix behind.
        if (safe.size() == 40)
            break;
    }
    return safe.empty() ? std::string("market") : safe;
}

// 2026-12-16T03:43:19Z becomes 20261216-034319.
std::string CompactTime(const std::string& time)
{
    std::string compact;
    for (char c : time) {
        if (c >= '0' && c <= '9')
            compact += c;
        if (c == 'T')
            compact += '-';
    }
    return compact;
}

// One line of a description: no line end may hide inside a value.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// A folder that is already there is no error, so callers may ask for the same one again for each
// file.
void MakeDirectory(const fs::path& path)
{
    std::error_code error;
    fs::create_directories(path, error);
    if (error)
        throw KeepFailure{"cannot make the folder " + path.string() + " (" + error.message() + ")"};
}

// Replaces what the file held. A failure throws and may leave a partly written file behind.
void WriteWhole(const fs::path& path, const std::string& bytes)
{
    // Cleared so that a code left by some earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    if (stream)
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a disk that fills up only now is noticed here;
    // the destructor would close without telling.
    if (stream)
        stream.close();
    if (!stream.fail())
        return;
    // Saved before the message is built, since the string work could change errno.
    const int error = errno;
    throw KeepFailure{"cannot write " + path.string() +
                      (error != 0 ? " (" + std::string(std::strerror(error)) + ")" : std::string())};
}

// Nothing means the file could not be opened or read; an empty file gives an empty string instead.
std::optional<std::string> ReadWhole(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << stream.rdbuf();
    if (stream.bad())
        return std::nullopt;
    return bytes.str();
}

// A last line without a line end still counts, and a line end at the close of the text adds no
// empty line: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// "12-round" gives 12 and "round"; anything else gives 0.
int CommandNumber(const std::string& folderName, std::string& kind)
{
    const std::size_t dash = folderName.find('-');
    if (dash == std::string::npos || dash == 0)
        return 0;
    int number = 0;
    // The digits must reach right up to the dash: "12x-round" stops early and gives 0, as does
    // "0-round".
    const auto [end, error] = std::from_chars(folderName.data(), folderName.data() + dash, number);
    if (error != std::errc() || end != folderName.data() + dash || number <= 0)
        return 0;
    kind = folderName.substr(dash + 1);
    // kind is already overwritten at this point, so a caller must check the number for 0 before it
    // uses kind.
    if (kind != "initialize" && kind != "round")
        return 0;
    return number;
}

// Keeps the folders in order in a plain listing up to 99; from 100 on the name simply grows.
// commands() sorts by the number itself.
std::string TwoDigits(int number)
{
    std::string text = std::to_string(number);
    return number < 10 ? "0" + text : text;
}

// Two markets of one name within the same second would share a folder name, so the later gets
// "-2", then "-3".
fs::path NewMarketFolder(const fs::path& root, const CommandRecord& command)
{
    const std::string base = CompactTime(command.time) + "-" + SafeFolderPart(command.marketName);
    fs::path folder = root / base;
    for (int suffix = 2; fs::exists(folder); ++suffix)
        folder = root / (base + "-" + std::to_string(suffix));
    MakeDirectory(folder);
    // Line one is the name and line two the time, as markets() reads them. OneLine keeps a line
    // end in the name from pushing the time down.
    WriteWhole(folder / MarketRecord::MarketName, OneLine(command.marketName) + "\n" + command.time + "\n");
    return folder;
}

// One "key value" line per fact. The error line is written only for an incomplete command, and
// each file line holds firm, name and state with blanks between.
std::string Description(const CommandRecord& command)
{
    std::string text = "command " + command.kind + "\n";
    text += "market " + OneLine(command.marketName) + "\n";
    text += "time " + command.time + "\n";
    text += std::string("status ") + (command.complete ? "complete" : "incomplete") + "\n";
    if (!command.complete)
        text += "error " + OneLine(command.failure) + "\n";
    for (const RecordedFile& file : command.files)
        text +=
            "file " + std::to_string(file.firm) + " " + file.name + (file.complete ? " complete\n" : " incomplete\n");
    return text;
}

} // namespace

// UTC in a fixed width, so times sort as text in the order they happened; the folder names made by
// CompactTime rely on that.
std::string RecordTimeNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    // gmtime_r fills the caller's struct, where gmtime would use a buffer shared between threads.
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Firm 0 stands for the inputs common to the firms, firm 3 for "firm3". Writing and reading both
// go through here, so they agree on the place.
std::string MarketRecord::firmFolder(int firm)
{
    return firm == 0 ? std::string(InputsFolder) : "firm" + std::to_string(firm);
}

// Reports a failure as text and lets no standard exception or KeepFailure out, so the command
// itself can go on. What was written before the failure stays on the disk.
std::optional<std::string> MarketRecord::keep(const CommandRecord& command) const
{
    try {
        const fs::path root(root_);
        MakeDirectory(root);
        std::optional<MarketEntry> market;
        if (command.kind != "initialize") {
            for (const MarketEntry& entry : markets()) {
                // No break here: markets() lists the oldest first, so the last match, the newest
                // market of that name, wins.
                if (entry.name == command.marketName)
                    market = entry;
            }
        }
        // An initialization leaves market empty and so opens a new market even when the name is
        // taken. So does a round whose name is not found.
        const fs::path marketFolder = market ? fs::path(market->folder) : NewMarketFolder(root, command);

        int number = 1;
        // One above the highest number in use: with 1, 2 and 5 there, the next is 6. Gaps are not
        // filled, since the numbers give the order of the commands.
        for (const CommandEntry& entry : commands(marketFolder.string()))
            number = std::max(number, entry.number + 1);
        // Made with create_directory, which fails on a folder that is there:
        // a second program keeping a command at the same moment takes the
        // next number instead of writing into this one.
        fs::path folder;
        for (;; ++number) {
            folder = marketFolder / (TwoDigits(number) + "-" + command.kind);
            std::error_code error;
            // For a folder that is already there this returns false without setting error, so the
            // loop goes on to the next number; a set error is a real failure and ends it.
            if (fs::create_directory(folder, error))
                break;
            if (error)
                throw KeepFailure{"cannot make the folder " + folder.string() + " (" + error.message() + ")"};
        }

        for (const RecordedFile& file : command.files) {
            MakeDirectory(folder / firmFolder(file.firm));
            WriteWhole(folder / firmFolder(file.firm) / file.name, file.bytes);
        }
        for (const RecordedFile& file : command.inputs) {
            MakeDirectory(folder / InputsFolder);
            WriteWhole(folder / InputsFolder / file.name, file.bytes);
        }
        // Written for a round even when it has no seeds, as an empty file.
        if (command.kind == "round") {
            std::string seeds;
            for (std::uint64_t seed : command.seeds)
                seeds += std::to_string(seed) + "\n";
            WriteWhole(folder / SeedsName, seeds);
        }
        WriteWhole(folder / FiguresName, command.figuresCsv);
        // Written last: a folder without it was cut short and reads as incomplete.
        WriteWhole(folder / DescriptionName, Description(command));
        // Nothing means the command was kept.
        return std::nullopt;
    } catch (const KeepFailure& failure) {
        const std::string what = command.kind == "initialize" ? "This initialization" : "This round";
        return what + " was not kept in the instructor's record: " + failure.text + ".";
    } catch (const std::exception& failure) {
        return std::string("This command was not kept in the instructor's record: ") + failure.what() + ".";
    }
}

// A root that cannot be opened gives an end iterator and thus an empty list, so a record not yet
// begun needs no special case.
std::vector<MarketEntry> MarketRecord::markets() const
{
    std::vector<MarketEntry> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(root_, error)) {
        std::error_code kindError;
        if (!entry.is_directory(kindError))
            continue;
        // A folder counts as a market only if its name file can be read, so other folders under
        // the root are passed over.
        const std::optional<std::string> text = ReadWhole(entry.path() / MarketName);
        if (!text)
            continue;
        const std::vector<std::string> lines = Lines(*text);
        MarketEntry market;
        market.folder = entry.path().string();
        market.name = lines.size() > 0 ? lines[0] : std::string();
        market.initialized = lines.size() > 1 ? lines[1] : std::string();
        found.push_back(std::move(market));
    }
    // The folder names begin with the time, so their order is the markets'.
    std::sort(found.begin(), found.end(),
              [](const MarketEntry& a, const MarketEntry& b) { return a.folder < b.folder; });
    return found;
}

// Takes a market's name or its folder name. Names are tried over all markets first, so a market
// called like another one's folder is preferred. Both walks run backwards to find the newest.
std::optional<MarketEntry> MarketRecord::findMarket(const std::string& name) const
{
    const std::vector<MarketEntry> all = markets();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->name == name)
            return *it;
    }
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (fs::path(it->folder).filename() == name)
            return *it;
    }
    return std::nullopt;
}

// Only folders named with a positive number and a known kind are taken; others are skipped without
// an error.
std::vector<CommandEntry> MarketRecord::commands(const std::string& marketFolder)
{
    std::vector<CommandEntry> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(marketFolder, error)) {
        std::error_code kindError;
        if (!entry.is_directory(kindError))
            continue;
        CommandEntry command;
        command.number = CommandNumber(entry.path().filename().string(), command.kind);
        if (command.number == 0)
            continue;
        command.folder = entry.path().string();
        // A command without a readable description is still listed, with number, kind and folder
        // alone. keep() needs that, since the number is taken all the same.
        if (const std::optional<CommandDescription> description = describe(command.folder)) {
            command.complete = description->complete;
            command.failure = description->failure;
            command.time = description->time;
        }
        found.push_back(std::move(command));
    }
    std::sort(found.begin(), found.end(),
              [](const CommandEntry& a, const CommandEntry& b) { return a.number < b.number; });
    return found;
}

// Lines may come in any order and unknown keys are ignored; where a key other than "file" is
// repeated, the last one holds.
std::optional<CommandDescription> MarketRecord::describe(const std::string& commandFolder)
{
    const std::optional<std::string> text = ReadWhole(fs::path(commandFolder) / DescriptionName);
    if (!text)
        return std::nullopt;
    CommandDescription description;
    for (const std::string& line : Lines(*text)) {
        const std::size_t blank = line.find(' ');
        // Only the first blank splits the line, so "market Sea side" keeps "Sea side" whole. A
        // line without a blank is all key, with an empty value.
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (key == "command")
            description.kind = value;
        if (key == "market")
            description.marketName = value;
        if (key == "time")
            description.time = value;
        // Exactly this word counts; any other status reads as not complete.
        if (key == "status")
            description.complete = value == "complete";
        if (key == "error")
            description.failure = value;
        if (key != "file")
            continue;
        std::istringstream parts(value);
        RecordedFile file;
        std::string state;
        parts >> file.firm >> file.name >> state;
        file.complete = state == "complete";
        description.files.push_back(std::move(file));
    }
    return description;
}

// firm is the number keep() filed it under, with 0 for the inputs. Nothing when the file cannot be
// read.
std::optional<std::string> MarketRecord::fileBytes(const std::string& commandFolder, int firm, const std::string& name)
{
    return ReadWhole(fs::path(commandFolder) / firmFolder(firm) / name);
}

// Gives the seeds in the order kept. A missing file and an empty one both give an empty list.
std::vector<std::uint64_t> MarketRecord::seeds(const std::string& commandFolder)
{
    std::vector<std::uint64_t> seeds;
    const std::optional<std::string> text = ReadWhole(fs::path(commandFolder) / SeedsName);
    if (!text)
        return seeds;
    for (const std::string& line : Lines(*text)) {
        std::uint64_t seed = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), seed);
        // A line that is not wholly one unsigned 64-bit number is left out, and the lines after it
        // are still read.
        if (error == std::errc() && end == line.data() + line.size())
            seeds.push_back(seed);
    }
    return seeds;
}

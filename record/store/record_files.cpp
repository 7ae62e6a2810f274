/*
 * Turns command descriptions, market files and seed lists into lines of text and back. The writers
 * flatten their free text first, so that no value can start a line of its own and be read back as
 * another key. The readers go line by line, split off a key where the format has one, and pass
 * numbers through one strict conversion. Nothing is kept between calls.
 */
#include "record/store/record_files.h"

#include <algorithm>
#include <charconv>

#include "game/outside_text.h"
#include "record/store/record_limits.h"

namespace {

// The longest time kept: 2026-12-16T03:43:19.123456789Z is 30 characters.
constexpr std::size_t TimeBytes = 64;

// One line of a file: no line end may hide inside a value.
std::string OneLine(std::string_view text, std::size_t limit)
{
    // Cutting comes first, and each replacement swaps one byte for one byte, so the result stays
    // within the limit.
    std::string line = CutOnCharacter(text, limit);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::replace(line.begin(), line.end(), '\r', ' ');
    return line;
}

// The key of a line "key value" and its value.
std::pair<std::string_view, std::string_view> KeyAndValue(std::string_view line)
{
    // Only the first blank divides, so "market Blue Star" gives the value "Blue Star". A line
    // without a blank is all key, with an empty value.
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, std::string_view()};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// The next word of the text, the blanks before it skipped.
std::string_view NextWord(std::string_view& text)
{
    // Takes the word off the front of the caller's view: " 3 a.txt" gives "3" and leaves " a.txt".
    // An empty word means that nothing was left.
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = std::string_view();
        return text;
    }
    text.remove_prefix(start);
    // For the last word find returns npos, which min turns into the length of the text.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

// The whole text must be the number: "12x", " 12", an empty text and a value too large for the
// type all give nothing, and so does "-1" for an unsigned type.
template <typename Number>
std::optional<Number> WholeNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

const char* StatusWord(CommandStatus status)
{
    switch (status) {
    case CommandStatus::Complete:
        return "complete";
    case CommandStatus::Incomplete:
        return "incomplete";
    case CommandStatus::Running:
        break;
    }
    return "running";
}

} // namespace

std::string KeptName(std::string_view name)
{
    return OneLine(name, RecordLimit::NameBytes);
}

std::string DescriptionText(const CommandDescription& description)
{
    std::string text = "command " + (description.kind ? CommandKindWord(*description.kind) : std::string()) + "\n";
    text += "market " + KeptName(description.marketName) + "\n";
    text += "time " + OneLine(description.time, TimeBytes) + "\n";
    text += std::string("status ") + StatusWord(description.status) + "\n";
    // The failure text is written only for an incomplete command; with any other status it is left
    // out.
    if (description.status == CommandStatus::Incomplete)
        text += "error " + OneLine(description.failure, RecordLimit::ErrorBytes) + "\n";
    for (const std::string& note : description.notes)
        text += "note " + OneLine(note, RecordLimit::ErrorBytes) + "\n";
    // A listing reads "file 3 a.txt complete 120": firm, name, state and, where known, the length.
    // ParseDescription takes the words in this same order.
    for (const ListedFile& file : description.files) {
        text += "file " + std::to_string(file.firm) + " " + OneLine(file.name, RecordLimit::NameBytes) +
                (file.complete ? " complete" : " incomplete");
        if (file.size)
            text += " " + std::to_string(*file.size);
        text += "\n";
    }
    return text;
}

CommandDescription ParseDescription(std::string_view text)
{
    CommandDescription description;
    // A description without a status line is one whose end was never written.
    ForEachLine(text, [&](std::string_view line) {
        // Lines with an unknown key are passed over. Where a key with a single value comes twice
        // the later line wins, while notes and files add up.
        const auto [key, value] = KeyAndValue(line);
        if (key == "command")
            description.kind = CommandKindOf(value);
        if (key == "market")
            description.marketName = value;
        if (key == "time")
            description.time = value;
        if (key == "status") {
            // Any word other than these two, such as "done", counts as running, and so the command
            // as interrupted.
            description.status = value == "complete"     ? CommandStatus::Complete
                                 : value == "incomplete" ? CommandStatus::Incomplete
                                                         : CommandStatus::Running;
        }
        if (key == "error")
            description.failure = value;
        if (key == "note")
            description.notes.emplace_back(value);
        if (key != "file")
            return;
        std::string_view rest = value;
        ListedFile file;
        // Each NextWord call uses up part of rest, so these reads must stay in the order in which
        // the words are written.
        const std::optional<int> firm = WholeNumber<int>(NextWord(rest));
        file.name = NextWord(rest);
        file.complete = NextWord(rest) == "complete";
        const std::string_view size = NextWord(rest);
        // Without a readable firm number or a name only this listing is dropped; the lines after
        // it are still read.
        if (!firm || file.name.empty())
            return;
        file.firm = *firm;
        // A length that is no whole number leaves size empty, and MarketRecord::listedCopy then
        // makes no check of the length.
        if (!size.empty())
            file.size = WholeNumber<std::size_t>(size);
        description.files.push_back(std::move(file));
    });
    return description;
}

std::optional<ListedFile> LastListing(const CommandDescription& description, int firm, std::string_view name)
{
    std::optional<ListedFile> found;
    // Runs to the end rather than stopping at the first match, so that a later listing replaces an
    // earlier one.
    for (const ListedFile& file : description.files) {
        if (file.firm == firm && file.name == name)
            found = file;
    }
    return found;
}

std::string MarketFileText(const MarketFile& market)
{
    return KeptName(market.name) + "\n" + OneLine(market.created, TimeBytes) + "\nsequence " +
           std::to_string(market.sequence) + "\n";
}

MarketFile ParseMarketFile(std::string_view text)
{
    MarketFile market;
    int number = 0;
    ForEachLine(text, [&](std::string_view line) {
        // Empty lines count too, so a market with an empty name still has its time on the second
        // line.
        ++number;
        if (number == 1)
            market.name = KeptName(line);
        if (number == 2)
            market.created = CutOnCharacter(line, TimeBytes);
        const auto [key, value] = KeyAndValue(line);
        // The first two lines are known by their place alone; without this bound, a market named
        // "sequence 7" would set the number.
        if (number > 2 && key == "sequence")
            market.sequence = WholeNumber<std::uint64_t>(value).value_or(0);
    });
    return market;
}

std::string SeedsText(const std::vector<std::uint64_t>& seeds)
{
    std::string text;
    for (const std::uint64_t seed : seeds)
        text += std::to_string(seed) + "\n";
    return text;
}

std::vector<std::uint64_t> ParseSeeds(std::string_view text)
{
    std::vector<std::uint64_t> seeds;
    ForEachLine(text, [&](std::string_view line) {
        // A line that does not convert is skipped, so the seeds after it move up one place in the
        // result.
        if (const std::optional<std::uint64_t> seed = WholeNumber<std::uint64_t>(line))
            seeds.push_back(*seed);
    });
    return seeds;
}

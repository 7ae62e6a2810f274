/*
 * Finds the markets and commands kept under one root folder and puts them in order. A folder
 * counts as a market by the file inside it, while a command folder is known by its own name, which
 * gives its number and kind. The market list feeds the search by name, which relies on its
 * oldest-to-newest order. Command listings start from the description on disk, and one that does
 * not show an end leads to a try at the folder's lock. Results are read afresh through the store
 * at each call, with no cache in between.
 */
#include "record/store/market_record.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <tuple>

#include "game/market_name.h"
#include "record/store/record_failure.h"
#include "record/store/record_limits.h"

namespace {

// The length of 2026-12-16T03:43:19, the time to the second.
constexpr std::size_t SecondsLength = 19;
// TimeOrder and TimeText share this width: fractions compare rightly as text only when all have
// the same number of digits.
constexpr std::size_t FractionDigits = 9;

// A creation time in a form whose order is the times' order: the time to the
// second, then the fraction of the second in nine digits.
std::string TimeOrder(const std::string& created)
{
    // Too short to hold a time to the second, so it is compared as it stands; an empty time sorts
    // before all others.
    if (created.size() < SecondsLength)
        return created;
    std::string order = created.substr(0, SecondsLength);
    std::string fraction;
    if (created.size() > SecondsLength && created[SecondsLength] == '.') {
        for (std::size_t i = SecondsLength + 1; i < created.size() && created[i] >= '0' && created[i] <= '9'; ++i)
            fraction += created[i];
    }
    // Pads on the right, or cuts, to nine digits: ".5Z" gives 500000000 and a time without a
    // fraction 000000000. Unpadded, the closing "Z" would sort after the digits and put 19Z behind
    // 19.5Z.
    fraction.resize(FractionDigits, '0');
    return order + fraction;
}

// The creation time to the second, as the record shows it.
std::string ToTheSecond(const std::string& created)
{
    if (created.size() <= SecondsLength || created[SecondsLength] != '.')
        return created;
    return created.substr(0, SecondsLength) + "Z";
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TimeText(std::chrono::system_clock::time_point when, bool precise)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // UTC, as the closing "Z" says. The result goes into the caller's own struct, not into a
    // buffer shared between threads.
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    if (!precise)
        return std::string(text) + "Z";
    const auto sinceSecond = when - std::chrono::system_clock::from_time_t(seconds);
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceSecond).count();
    // The standard lets to_time_t round up as well as cut off; after rounding up the difference is
    // negative, and it is kept at zero so that no minus sign gets into the text.
    std::string fraction = std::to_string(nanoseconds < 0 ? 0 : nanoseconds);
    // Zeros go in front here, since the number counts nanoseconds: 1234 becomes 000001234. The min
    // keeps the unsigned subtraction from wrapping below zero.
    fraction.insert(0, FractionDigits - std::min(FractionDigits, fraction.size()), '0');
    return std::string(text) + "." + fraction + "Z";
}

} // namespace

std::vector<MarketEntry> MarketsNamed(const std::vector<MarketEntry>& markets, const std::string& name)
{
    // The entries' names went through KeptName when market.txt was parsed, so the name asked for
    // must take the same form, or a long one would never match.
    const std::string kept = KeptName(name);
    std::vector<MarketEntry> named;
    for (const MarketEntry& market : markets) {
        if (market.name == kept)
            named.push_back(market);
    }
    // One exact match is enough to shut out the names that are only spelled alike.
    if (!named.empty())
        return named;
    // A name typed in UTF-8 finds one kept in Latin-1, and the other way
    // round, where none has the very bytes.
    for (const MarketEntry& market : markets) {
        if (SpelledAlike(market.name, kept))
            named.push_back(market);
    }
    return named;
}

bool HeldByAnother(const RecordStore& store, const std::string& folder)
{
    try {
        // Taken and let go at once: only a program writing it holds it long.
        return !store.lockFolder(folder).has_value();
    } catch (const RecordFailure&) {
        // A lock that cannot be tried counts as free, so commands() shows such a folder as
        // interrupted but not in progress, and the listing goes on.
        return false;
    }
}

std::string RecordTimeNow()
{
    return TimeText(std::chrono::system_clock::now(), false);
}

std::string RecordTimePrecise()
{
    return TimeText(std::chrono::system_clock::now(), true);
}

MarketRecord::MarketRecord(FileSystem& system, std::string root) : store_(system, std::move(root)) {}

std::string MarketRecord::firmFolder(int firm)
{
    return firm == 0 ? std::string(InputsFolder) : "firm" + std::to_string(firm);
}

// Sets kind only when the whole name fits; on a return of 0 the caller's value stays untouched.
int MarketRecord::commandNumber(const std::string& folderName, CommandKind& kind)
{
    const std::size_t dash = folderName.find('-');
    if (dash == std::string::npos || dash == 0)
        return 0;
    int number = 0;
    const auto [end, error] = std::from_chars(folderName.data(), folderName.data() + dash, number);
    // The digits must reach right up to the dash: "12-round" stops at the dash and passes,
    // "1x-round" stops at the x and gives 0. A number too large for an int comes back as an error
    // and gives 0 too.
    if (error != std::errc() || end != folderName.data() + dash || number <= 0)
        return 0;
    const std::optional<CommandKind> named = CommandKindOf(std::string_view(folderName).substr(dash + 1));
    if (!named)
        return 0;
    kind = *named;
    return number;
}

std::vector<MarketEntry> MarketRecord::markets() const
{
    std::vector<MarketEntry> found;
    for (const std::string& name : store_.folders(root())) {
        const std::string folder = RecordStore::join(root(), name);
        const std::optional<std::string> text =
            store_.read(RecordStore::join(folder, MarketName), RecordLimit::MarketFileBytes);
        // A folder without market.txt is no market: one being made, or
        // something else that was put there.
        if (!text)
            continue;
        const MarketFile market = ParseMarketFile(*text);
        found.push_back(MarketEntry{folder, market.name, ToTheSecond(market.created), market.created, market.sequence});
    }
    // Each market's place worked out once, not at every comparison.
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        order.emplace_back(TimeOrder(found[i].created), i);
    // Equal times fall back on the sequence, so 4 comes before 5 within the same second, and then
    // on the path, which makes the order independent of how the store lists folders. The
    // comparison reads found, so nothing may be moved out of it before the sort is done.
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return std::tie(a.first, found[a.second].sequence, found[a.second].folder) <
               std::tie(b.first, found[b.second].sequence, found[b.second].folder);
    });
    std::vector<MarketEntry> sorted;
    sorted.reserve(found.size());
    // Each index stands in order exactly once, so no entry is moved from twice.
    for (const auto& [key, index] : order)
        sorted.push_back(std::move(found[index]));
    return sorted;
}

std::optional<MarketEntry> MarketRecord::findMarket(const std::string& name) const
{
    const std::vector<MarketEntry> all = markets();
    // MarketsNamed keeps the order given, oldest first, so the last match is the newest.
    if (const std::vector<MarketEntry> named = MarketsNamed(all, name); !named.empty())
        return named.back();
    // The fallback compares the name just as it was given, without KeptName, against the last part
    // of each path.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (BaseName(it->folder) == name)
            return *it;
    }
    return std::nullopt;
}

std::vector<CommandEntry> MarketRecord::commands(const std::string& marketFolder) const
{
    std::vector<CommandEntry> found;
    for (const std::string& name : store_.folders(marketFolder)) {
        CommandEntry command;
        command.number = commandNumber(name, command.kind);
        // Zero marks a folder that is no command; it is passed over without an error.
        if (command.number == 0)
            continue;
        command.folder = RecordStore::join(marketFolder, name);
        command.description = describe(command.folder);
        // Refers into command, so it may be used only until command is moved into the list below.
        const std::optional<CommandDescription>& description = command.description;
        // A folder without its description was made by a program stopped
        // before it could write one.
        command.interrupted = !description || description->interrupted();
        // The lock is tried only for commands without a known end; a finished one costs no lock.
        command.inProgress = command.interrupted && HeldByAnother(store_, command.folder);
        if (description) {
            command.complete = description->complete();
            command.failure = description->failure;
            command.time = description->time;
        }
        found.push_back(std::move(command));
    }
    // Sorted by the number, not the text, so 100 follows 99. Two folders with the same number both
    // stay, in the order of their paths.
    std::sort(found.begin(), found.end(), [](const CommandEntry& a, const CommandEntry& b) {
        return std::tie(a.number, a.folder) < std::tie(b.number, b.folder);
    });
    return found;
}

std::optional<CommandDescription> MarketRecord::describe(const std::string& commandFolder) const
{
    // A missing file gives nothing, whereas an empty one gives a description whose status is still
    // running.
    const std::optional<std::string> text =
        store_.read(RecordStore::join(commandFolder, DescriptionName), RecordLimit::DescriptionBytes);
    if (!text)
        return std::nullopt;
    return ParseDescription(*text);
}

std::optional<std::string> MarketRecord::fileBytes(const std::string& commandFolder, int firm,
                                                   const std::string& name) const
{
    return store_.read(RecordStore::join(RecordStore::join(commandFolder, firmFolder(firm)), name),
                       RecordLimit::CopyBytes);
}

std::string MarketRecord::listedCopy(const std::string& commandFolder, const ListedFile& file) const
{
    const std::string path = RecordStore::join(RecordStore::join(commandFolder, firmFolder(file.firm)), file.name);
    const std::string lost = "The record has lost its copy of " + file.name;
    std::optional<std::string> bytes;
    try {
        bytes = fileBytes(commandFolder, file.firm, file.name);
    } catch (const RecordFailure& failure) {
        // Puts the reader's message into the words used for any lost copy, but keeps the path the
        // failure itself named.
        throw RecordFailure(lost, failure.path());
    }
    // The length is checked only where the listing has one; without it, any copy that can be read
    // is accepted.
    if (!bytes || (file.size && bytes->size() != *file.size))
        throw RecordFailure(lost, path);
    // The move is needed to avoid a copy: what is returned is the optional's content, not the
    // local variable itself.
    return std::move(*bytes);
}

std::vector<std::uint64_t> MarketRecord::seeds(const std::string& commandFolder) const
{
    const std::optional<std::string> text =
        store_.read(RecordStore::join(commandFolder, SeedsName), RecordLimit::SeedsBytes);
    // A missing file and one without a usable line look the same to the caller: no seeds.
    return text ? ParseSeeds(*text) : std::vector<std::uint64_t>{};
}

std::optional<std::string> MarketRecord::figures(const std::string& commandFolder) const
{
    return store_.read(RecordStore::join(commandFolder, FiguresName), RecordLimit::FiguresBytes);
}

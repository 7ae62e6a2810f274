#include "record/recording/command_writer.h"

#include <algorithm>
#include <utility>

#include "record/markets/command_choice.h"
#include "record/markets/market_in_play.h"
#include "record/store/record_failure.h"

namespace {

// The typed market name may hold anything; only letters, digits, "-", "_"
// and "." (not leading) reach a folder name, so no name can climb out of the
// record or name a device.
std::string SafeFolderPart(const std::string& name)
{
    std::string safe;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && !safe.empty());
        safe += plain ? c : '_';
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
        if (c == '.' || c == 'Z')
            break;
        if (c >= '0' && c <= '9')
            compact += c;
        if (c == 'T')
            compact += '-';
    }
    return compact;
}

std::string TwoDigits(int number)
{
    std::string text = std::to_string(number);
    return number < 10 ? "0" + text : text;
}

// Notes the market as the one played last. The note only spares a question
// later; a record that cannot take it goes on without.
void NoteInPlay(const MarketRecord& record, const std::string& marketFolder)
{
    try {
        NoteMarketPlayed(record, marketFolder);
    } catch (const RecordFailure&) {
    }
}

// Enough to step over every market made in one second of one name, and few
// enough that a folder that refuses every name cannot keep the program busy.
constexpr int MaxSuffix = 10000;

} // namespace

std::string CommandWriter::newMarket(const std::string& marketName) const
{
    const std::string created = RecordTimePrecise();
    std::uint64_t sequence = 1;
    for (const MarketEntry& market : record_->markets())
        sequence = std::max(sequence, market.sequence + 1);
    // Made with mkdir, which fails on a folder that is there: a second
    // program making a market of this name in the same second takes the
    // next suffix instead of sharing this folder.
    const std::string base = CompactTime(created) + "-" + SafeFolderPart(marketName);
    for (int suffix = 1; suffix <= MaxSuffix; ++suffix) {
        const std::string name = suffix == 1 ? base : base + "-" + std::to_string(suffix);
        const std::string folder = RecordStore::join(record_->root(), name);
        if (!record_->store().makeFolder(folder))
            continue;
        record_->store().replace(RecordStore::join(folder, MarketRecord::MarketName),
                                 MarketFileText(MarketFile{marketName, created, sequence}));
        return folder;
    }
    throw RecordFailure("cannot make a folder for the market in " + record_->root(), record_->root());
}

void CommandWriter::start(CommandKind kind, const std::string& marketName, const std::string& time,
                          const std::string& settledMarket)
{
    const RecordStore& store = record_->store();
    store.makeBase();
    std::string marketFolder = kind == CommandKind::Initialize ? std::string() : settledMarket;
    if (kind == CommandKind::Round && marketFolder.empty()) {
        if (const std::optional<MarketEntry> market = record_->findMarket(marketName);
            market && market->name == KeptName(marketName))
            marketFolder = market->folder;
    }
    if (marketFolder.empty())
        marketFolder = newMarket(marketName);
    NoteInPlay(*record_, marketFolder);

    int number = 1;
    for (const CommandEntry& entry : record_->commands(marketFolder))
        number = std::max(number, entry.number + 1);
    // Made with mkdir, which fails on a folder that is there: a second
    // program keeping a command at the same moment takes the next number
    // instead of writing into this one.
    for (;; ++number) {
        const std::string folder = RecordStore::join(marketFolder, TwoDigits(number) + "-" + CommandKindWord(kind));
        if (!store.makeFolder(folder))
            continue;
        description_ = CommandDescription{kind, marketName, time, CommandStatus::Running, std::string(), {}, {}};
        folder_ = folder;
        // Before its description says "running". A folder that cannot be
        // locked only reads as stopped while the command goes on.
        try {
            held_ = store.lockFolder(folder);
        } catch (const RecordFailure&) {
        }
        writeDescription();
        return;
    }
}

void CommandWriter::resume(const std::string& folder, const CommandDescription& description)
{
    folder_ = folder;
    description_ = description;
    // A finish that writes nothing leaves the market in play as it was.
    inPlayDue_ = true;
}

void CommandWriter::keepFile(const RecordedFile& file)
{
    if (inPlayDue_ && file.firm != 0) {
        NoteInPlay(*record_, MarketFolderOf(folder_));
        inPlayDue_ = false;
    }
    const RecordStore& store = record_->store();
    const std::string firmFolder = RecordStore::join(folder_, MarketRecord::firmFolder(file.firm));
    store.makeFolder(firmFolder);
    store.replace(RecordStore::join(firmFolder, file.name), file.bytes);
    // The files read are what a replay needs, not what a disk received.
    if (file.firm == 0)
        return;
    // The copy just written replaced any earlier one of that name, which its
    // listing no longer describes.
    std::erase_if(description_.files,
                  [&](const ListedFile& listed) { return listed.firm == file.firm && listed.name == file.name; });
    description_.files.push_back(ListedFile{file.firm, file.name, file.complete, file.bytes.size()});
    writeDescription();
}

void CommandWriter::keepSeeds(const std::vector<std::uint64_t>& seeds)
{
    record_->store().replace(RecordStore::join(folder_, MarketRecord::SeedsName), SeedsText(seeds));
}

void CommandWriter::note(const std::string& text)
{
    description_.notes.push_back(text);
}

void CommandWriter::finish(CommandStatus status, const std::string& failure, const std::vector<RecordedFile>& files,
                           const std::string& figuresCsv)
{
    // Let go at the end, however it ends: the command is over.
    const std::optional<OwnedDescriptor> held = std::exchange(held_, std::nullopt);
    const RecordStore& store = record_->store();
    store.replace(RecordStore::join(folder_, MarketRecord::FiguresName), figuresCsv);
    description_.status = status;
    description_.failure = failure;
    description_.files.clear();
    for (const RecordedFile& file : files)
        description_.files.push_back(ListedFile{file.firm, file.name, file.complete, file.bytes.size()});
    writeDescription();
    store.syncAll();
}

void CommandWriter::writeDescription() const
{
    record_->store().replace(RecordStore::join(folder_, MarketRecord::DescriptionName), DescriptionText(description_));
}

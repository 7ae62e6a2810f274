/*
 * Presents one recorded market as a list of commands with numbered rounds, and words their
 * captions, titles and headings. MarketResults builds its MarketCommand objects once, in the order
 * the record gives; its lookups return pointers into that list, which are good only while the
 * MarketResults stays alive and unchanged. A command reads its figures when first asked and keeps
 * the outcome, be it figures, nothing or a failure. It holds a pointer to the record, which
 * therefore has to outlive it.
 */
#include "record/markets/market_results.h"

#include <algorithm>

#include "game/file_names.h"
#include "game/outside_text.h"
#include "record/store/local_time.h"

namespace {

// What the caption and the title add for a command that did not end well.
std::string StateSuffix(const MarketCommand& command)
{
    // The first state that holds gives the suffix, so a command never carries two of them.
    if (command.inProgress())
        return " (in progress)";
    if (command.interrupted())
        return " (interrupted)";
    return command.complete() ? std::string() : std::string(" (not complete)");
}

// The figures of a command, read and parsed once; nothing where it kept none
// or they are no CSV.
std::optional<CommandFigures> ReadFigures(const MarketRecord& record, const std::string& folder)
{
    const std::optional<std::string> text = record.figures(folder);
    if (!text)
        return std::nullopt;
    std::optional<std::vector<CsvRow>> records = ParseCsv(*text);
    if (!records || records->empty())
        return std::nullopt;
    CommandFigures figures;
    // The records are moved in first because the rows and the table below are made from
    // figures.records; the local ones are spent after this.
    figures.records = std::move(*records);
    figures.rows = LeagueRows(figures.records);
    // The table gets its own copy of the rows and ranks that, so figures.rows stays in the file's
    // order and without ranks.
    figures.table = RankedLeagueTable(figures.records.front(), figures.rows);
    return figures;
}

} // namespace

// Only the address of the record is kept, while the entry is taken over whole.
MarketCommand::MarketCommand(const MarketRecord& record, CommandEntry entry, int round)
    : record_(&record), entry_(std::move(entry)), round_(round)
{
}

// Gives the highest firm number whose result file was listed as complete, or 0 where there is none
// or the command has no description.
int MarketCommand::lastFirmWritten() const
{
    int last = 0;
    // Both branches yield a vector by value, so the loop runs over a temporary copy that lives
    // until it ends.
    for (const ListedFile& file : description() ? description()->files : std::vector<ListedFile>{}) {
        // The listed names lack the drive that ResultFileName puts in front, so "a:" is added for
        // the comparison. Taking the maximum makes the order of the list irrelevant: firms 1, 3, 2
        // give 3.
        if (file.complete && "a:" + file.name == ResultFileName(file.firm))
            last = std::max(last, file.firm);
    }
    return last;
}

std::string MarketCommand::caption() const
{
    return (isRound() ? "Round " + std::to_string(round_) : std::string("Initialize")) + StateSuffix(*this);
}

void MarketCommand::readFigures() const
{
    if (figuresRead_)
        return;
    // Set before the attempt, so a read that fails is not tried again: later calls find the stored
    // failure.
    figuresRead_ = true;
    try {
        figures_ = ReadFigures(*record_, entry_.folder);
    } catch (const RecordFailure& unreadable) {
        // Said to whoever asks for the figures: the rest of the market is no
        // less readable for it.
        figuresFailure_ = unreadable;
    }
}

// Null means that the command kept no figures or that they are no CSV; a record that could not be
// read throws instead, and does so again at each call.
const CommandFigures* MarketCommand::figures() const
{
    readFigures();
    if (figuresFailure_)
        throw *figuresFailure_;
    return figures_ ? &*figures_ : nullptr;
}

// For callers that can do without the figures: an unreadable record gives null here too, so the
// cause cannot be told from the result.
const CommandFigures* MarketCommand::readableFigures() const
{
    readFigures();
    return figures_ ? &*figures_ : nullptr;
}

MarketResults::MarketResults(const MarketRecord& record, MarketEntry market) : market_(std::move(market))
{
    int rounds = 0;
    for (CommandEntry& entry : record.commands(market_.folder)) {
        // Only rounds advance the counter; other commands get 0. An initialization followed by two
        // rounds is numbered 0, 1, 2. The kind is read before the entry is moved away on the next
        // line.
        const int round = entry.kind == CommandKind::Round ? ++rounds : 0;
        commands_.emplace_back(record, std::move(entry), round);
    }
}

std::string MarketResults::shownName() const
{
    return ShownMarketName(market_.name);
}

const MarketCommand* MarketResults::commandIn(const std::string& folder) const
{
    const auto found = std::find_if(commands_.begin(), commands_.end(),
                                    [&](const MarketCommand& command) { return command.folder() == folder; });
    return found == commands_.end() ? nullptr : &*found;
}

const MarketCommand* MarketResults::command(int round) const
{
    const auto found = std::find_if(commands_.begin(), commands_.end(), [&](const MarketCommand& command) {
        // Round 0 asks for the initialization by its kind, any other number for the round that
        // carries it; the first match in the list is returned.
        return round == 0 ? command.kind() == CommandKind::Initialize : command.isRound() && command.round() == round;
    });
    return found == commands_.end() ? nullptr : &*found;
}

const MarketCommand* MarketResults::last() const
{
    return commands_.empty() ? nullptr : &commands_.back();
}

const MarketCommand* MarketResults::lastRound() const
{
    // Searches from the end, so commands after the last round that are no rounds themselves are
    // passed over.
    const auto found = std::find_if(commands_.rbegin(), commands_.rend(),
                                    [](const MarketCommand& command) { return command.isRound(); });
    return found == commands_.rend() ? nullptr : &*found;
}

std::vector<const MarketCommand*> MarketResults::roundsThrough(std::optional<int> round) const
{
    std::vector<const MarketCommand*> found;
    for (const MarketCommand* command : through(round)) {
        if (command->isRound())
            found.push_back(command);
    }
    return found;
}

std::vector<const MarketCommand*> MarketResults::through(std::optional<int> round) const
{
    std::vector<const MarketCommand*> found;
    for (const MarketCommand& command : commands_) {
        // Stops at the first command beyond the round instead of skipping it, so whatever was
        // recorded later is left out too. With commands 0, 1, 2, a limit of 1 keeps 0 and 1;
        // without a limit all are kept.
        if (round && command.round() > *round)
            break;
        found.push_back(&command);
    }
    return found;
}

int MarketResults::roundCount() const
{
    const MarketCommand* round = lastRound();
    // The constructor numbers rounds from 1 without gaps, so the last one's number is also their
    // count.
    return round ? round->round() : 0;
}

std::string MarketResults::title(const MarketCommand& command, const OutsideForm& form) const
{
    const std::string which = command.isRound() ? ", round " + std::to_string(command.round()) : ", initialization";
    return "Market " + InForm(form, shownName()) + which + StateSuffix(command);
}

std::string MarketResults::heading(const MarketCommand& command) const
{
    const std::optional<CommandDescription>& description = command.description();
    if (!description)
        return "Round " + std::to_string(command.round()) + StateSuffix(command);
    // The name comes from the command's own description, whereas title() uses the name in the
    // market's entry.
    std::string heading = "Market " + Isolated(ShownMarketName(description->marketName)) + ", ";
    heading += command.isRound() ? "round " + std::to_string(command.round()) : std::string("initialization");
    // A time not in the record's form is shown as it is kept.
    if (!description->time.empty())
        heading += ", " + LocalRecordTime(description->time).value_or(description->time);
    if (description->interrupted())
        heading += StateSuffix(command);
    // An incomplete command gets the recorded reason here in place of the plain words of
    // StateSuffix.
    if (description->status == CommandStatus::Incomplete)
        heading += " (not complete: " + description->failure + ")";
    return heading;
}

std::size_t FirstShownMarket(const std::vector<MarketEntry>& markets)
{
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping: three
    // markets are visited as 2, 1, 0.
    for (std::size_t i = markets.size(); i-- > 0;) {
        if (!markets[i].name.empty())
            return i;
    }
    // Where no market has a name, the last one is taken. The list must not be empty, as size() - 1
    // would then wrap to a huge index; LastMarketPlayed returns before calling this with no
    // markets.
    return markets.size() - 1;
}

std::string MarketListing(const MarketEntry& market, const OutsideForm& form)
{
    // When it was made, in the instructor's own time, as the headings say it.
    return InForm(form, ShownMarketName(market.name)) + "  (" +
           InForm(form, LocalRecordTime(market.initialized).value_or(market.initialized)) + ")";
}

// One market of the instructor's record as its results are read: its commands
// numbered once as --round counts them, each with its kind, state, caption,
// title and heading, and its figures.csv parsed and ranked once, when first
// asked for. Every reader of a market's results takes it; it reads that
// market's folder only, writes nothing and knows no Qt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/market_name.h"
#include "game/outside_text.h"
#include "record/markets/league_table.h"
#include "record/store/command_kind.h"
#include "record/store/csv.h"
#include "record/store/market_record.h"
#include "record/store/record_failure.h"

// What a command's figures.csv holds, read once.
struct CommandFigures {
    // As parsed, the header first: the export copies the cells as they are.
    std::vector<CsvRow> records;
    // Every firm's row in the file's order, for the charts.
    std::vector<LeagueRow> rows;
    // The columns the header names and the rows ranked, for the tables.
    LeagueTable table;
};

// One command of the market, as the record keeps it.
class MarketCommand {
public:
    // The command as the record lists it and its round as --round counts
    // it; its figures are read from the record, which must outlive it.
    MarketCommand(const MarketRecord& record, CommandEntry entry, int round);

    const std::string& folder() const { return entry_.folder; }
    CommandKind kind() const { return entry_.kind; }
    bool isRound() const { return entry_.kind == CommandKind::Round; }
    // N for the market's Nth round (a round stopped part-way counts too), 0
    // for its initialization.
    int round() const { return round_; }
    // Its command.txt; nothing where a program stopped before writing one.
    const std::optional<CommandDescription>& description() const { return entry_.description; }
    // When it started, as the record keeps it (UTC); empty where unknown.
    const std::string& time() const { return entry_.time; }

    bool complete() const { return entry_.complete; }
    // Left by a program that was stopped: its description still says
    // "running", or there is none.
    bool interrupted() const { return entry_.interrupted; }
    // Not stopped but going on: a program is writing it now.
    bool inProgress() const { return entry_.inProgress; }
    // The error text of a command that failed.
    const std::string& failure() const { return entry_.failure; }
    // The highest firm whose result file it wrote whole, 0 for none: a
    // command that did not complete stopped after that firm.
    int lastFirmWritten() const;

    // Its line in a list of the market's commands: "Initialize", "Round 2",
    // "Round 2 (not complete)", "Round 3 (interrupted)", "Round 3 (in
    // progress)".
    std::string caption() const;

    // Its figures, read once, when first asked for; nothing where it kept
    // none or they are no CSV. Throws the RecordFailure that reading its
    // figures.csv met, each time they are asked for.
    const CommandFigures* figures() const;
    // The same, with nothing also where they could not be read: a gap in a
    // chart of the market's rounds.
    const CommandFigures* readableFigures() const;

private:
    // Reads figures.csv where it has not been read yet.
    void readFigures() const;

    const MarketRecord* record_;
    CommandEntry entry_;
    int round_ = 0;
    // Whether figures.csv was read, what it held and what reading it met:
    // the status line, a finish and a re-issue never ask for them.
    mutable bool figuresRead_ = false;
    mutable std::optional<CommandFigures> figures_;
    mutable std::optional<RecordFailure> figuresFailure_;
};

class MarketResults {
public:
    // Reads the market's commands and their descriptions; each command reads
    // its figures when they are first asked for. The record must outlive the
    // results. Throws RecordFailure where the market's folder or a command's
    // description cannot be read; figures that cannot be read are said where
    // they are asked for (MarketCommand::figures).
    MarketResults(const MarketRecord& record, MarketEntry market);

    const MarketEntry& market() const { return market_; }
    // The market's name as the results show it (ShownMarketName,
    // game/market_name.h).
    std::string shownName() const;
    // In the record's order.
    const std::vector<MarketCommand>& commands() const { return commands_; }

    // The command in that folder; nothing where it is none of the market's.
    const MarketCommand* commandIn(const std::string& folder) const;
    // The command as --round names it: 0 the initialization, N the Nth
    // round; nothing where the market has none such.
    const MarketCommand* command(int round) const;
    // The market's last command and last round; nothing where it has none.
    const MarketCommand* last() const;
    const MarketCommand* lastRound() const;
    // Its rounds from the first through the round given, in order: what a
    // chart of the rounds shows at that round; none at its initialization
    // (round 0), all of them where none is given.
    std::vector<const MarketCommand*> roundsThrough(std::optional<int> round) const;
    // Its commands from the first through the round given (round 0: its
    // initialization), all of them where none is given: what is shown
    // through a round, as against everything played since.
    std::vector<const MarketCommand*> through(std::optional<int> round) const;
    int roundCount() const;

    // "Market bay, round 2", "Market bay, initialization (not complete)",
    // "Market bay, round 3 (interrupted)": the command among the markets, its
    // name in the form given.
    std::string title(const MarketCommand& command, const OutsideForm& form = {}) const;
    // The line above its table: "Market NAME, round N, 16 Dec 2026 10:05" or
    // "Market NAME, initialization, 16 Dec 2026 10:05", the market named as
    // the command's description names it and the time in the local time
    // zone, with the error text of a command that did not finish, or
    // "(interrupted)" for one that a stopped program left running.
    std::string heading(const MarketCommand& command) const;

private:
    MarketEntry market_;
    std::vector<MarketCommand> commands_;
};

// Which of the markets (oldest first, as MarketRecord::markets gives them)
// the results show first: the newest, unless it has no name and a market
// with one is there. The markets must not be empty.
std::size_t FirstShownMarket(const std::vector<MarketEntry>& markets);
// The market in a list of the markets: its name and when it was made, in the
// local time zone, "bay  (16 Dec 2026 09:40)", both in the form given.
std::string MarketListing(const MarketEntry& market, const OutsideForm& form = {});

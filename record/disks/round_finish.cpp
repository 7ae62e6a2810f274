#include "record/disks/round_finish.h"

#include <functional>

#include "game/drive_session.h"
#include "game/drives/disk_holding.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/memory_file_system.h"
#include "game/firm_file.h"
#include "game/outside_text.h"
#include "game/silent_operator.h"
#include "game/state.h"
#include "record/disks/replace_question.h"
#include "record/markets/command_choice.h"
#include "record/markets/market_results.h"
#include "record/recording/command_recorder.h"
#include "record/recording/command_writer.h"
#include "record/recording/listed_seed_random.h"
#include "record/store/market_record.h"
#include "record/store/record_failure.h"
#include "round/round_driver.h"

namespace {

// The folder that stands for drive a: while the round is computed in memory.
const char* const ComputedDisk = "disk";

std::string DiskName(const std::string& name)
{
    return name.substr(2);
}

std::string ResultFiles(const std::vector<int>& firms)
{
    std::string text;
    for (int firm : firms)
        text += (text.empty() ? "" : ", ") + DiskName(ResultFileName(firm));
    return text;
}

std::string Summary(const RoundFinish& finish)
{
    std::string text = finish.title + " is finished: ";
    if (!finish.remaining.empty())
        text += ResultFiles(finish.remaining) + " written";
    if (!finish.remaining.empty() && !finish.written.empty())
        text += "; ";
    if (!finish.written.empty())
        text += ResultFiles(finish.written) + (finish.written.size() == 1 ? " was" : " were") + " written before";
    return text + ".";
}

} // namespace

RoundFinish PlanRoundFinish(const MarketRecord& record, const MarketEntry& market)
{
    const MarketResults results(record, market);
    const MarketCommand& last = ChooseCommand(results, std::nullopt);
    if (!last.isRound()) {
        throw CommandFailure("The last command of market '" + Isolated(market.name) +
                             "' is its initialization: there is no round to finish");
    }

    RoundFinish finish;
    finish.commandFolder = last.folder();
    finish.round = last.round();
    // "round 3 of market 'bay'" within a sentence, "Round 3 ..." at its start.
    const std::string which = "round " + std::to_string(last.round()) + " of market '" + Isolated(market.name) + "'";
    finish.title = "R" + which.substr(1);
    const std::optional<CommandDescription>& description = last.description();
    if (description && description->complete())
        throw CommandFailure(finish.title + " is complete: there is nothing to finish");
    // A round that a hotelsim plays (or finishes) now is no round that stopped.
    if (last.inProgress())
        throw CommandFailure(finish.title +
                             " is in progress in a hotelsim now: it can be finished once it has stopped");
    // The round's result files come after its decision pass; until that has
    // ended no disk has received anything, and the round is played again.
    const CommandFailure stoppedEarly(finish.title +
                                      " stopped before all its decisions were drawn: there is nothing to finish; "
                                      "play the round again");
    const std::vector<std::uint64_t> seeds = record.seeds(last.folder());
    const std::string parametersName = DiskName(ParametersFileName);
    const std::optional<std::string> parameters = record.fileBytes(last.folder(), 0, parametersName);
    const std::optional<std::string> balance = record.fileBytes(last.folder(), 0, BalanceFileName);
    if (!description || seeds.empty() || !balance)
        throw stoppedEarly;
    // Left out of the record for its size, a parameters file is the one input
    // that a round that drew its decisions can lack.
    if (!parameters) {
        throw CommandFailure(finish.title + " cannot be finished: the record holds no copy of the parameters file "
                                            "it read");
    }
    finish.description = *description;

    // The whole round again, in memory: the same parameters and balance file,
    // the same seeds, no student's disk.
    MemoryFileSystem disk;
    disk.addDirectory(ComputedDisk);
    FileLayer names(disk, ComputedDisk);
    disk.setFile(names.resolve(ParametersFileName).value(), *parameters);
    disk.setFile(names.resolve(BalanceFileName).value(), *balance);
    GameState computed(disk, ComputedDisk);
    SilentOperator nobody;
    ListedSeedRandom random(seeds);
    try {
        ComputeStudentsResults(computed, nobody, random, finish.figures);
    } catch (const CommandFailure& failure) {
        computed.abandonOpenFiles();
        if (random.ranOut())
            throw stoppedEarly;
        throw CommandFailure(finish.title + " cannot be computed again from the record: " + failure.message());
    }
    finish.marketName = computed.marketName;

    for (int firm = 1; firm <= computed.firmCount; ++firm) {
        const std::string name = DiskName(ResultFileName(firm));
        finish.resultFiles[firm] = disk.file(names.resolve(ResultFileName(firm)).value()).value_or(std::string());
        const std::optional<ListedFile> listed = LastListing(*description, firm, name);
        if (!listed || !listed->complete) {
            finish.remaining.push_back(firm);
            continue;
        }
        if (record.listedCopy(last.folder(), *listed) != finish.resultFiles[firm]) {
            throw CommandFailure("The record's copy of " + name + " differs from what " + which +
                                 " gives again from its seeds: nothing was written");
        }
        finish.written.push_back(firm);
    }
    return finish;
}

std::optional<RoundFinish> PartwayRound(const MarketRecord& record, const MarketEntry& market)
{
    try {
        RoundFinish finish = PlanRoundFinish(record, market);
        if (finish.written.empty())
            return std::nullopt;
        return finish;
    } catch (const CommandFailure&) {
        // A RecordFailure too: what cannot be read is no match.
        return std::nullopt;
    }
}

std::string PartwayQuestion(const RoundFinish& finish)
{
    return "Round " + std::to_string(finish.round) + " stopped after firm " + std::to_string(finish.written.back()) +
           ". Finish it, or play it again from the start (new results for every firm)?";
}

RoundFinishOutcome FinishRound(GameState& state, Operator& commandOperator, const MarketRecord& record,
                               const RoundFinish& finish)
{
    // One finish of a round at a time: two would write each result file
    // under the same hidden name, and one would remove the other's.
    const std::optional<OwnedDescriptor> finishing = record.store().lockFolder(finish.commandFolder);
    if (!finishing)
        throw CommandFailure("Another hotelsim is finishing this round");
    // Planned before the lock was held: a finish that ran meanwhile may have
    // completed the round.
    const std::optional<CommandDescription> now = record.describe(finish.commandFolder);
    if (now && now->complete())
        throw CommandFailure(finish.title + " is complete: there is nothing to finish");
    // The round's market, as the round itself would have read it: the stop
    // question and its answer name it.
    state.marketName = finish.marketName;
    state.firmCount = static_cast<std::int32_t>(finish.resultFiles.size());
    DriveSession op(state, commandOperator);
    CommandWriter writer(record);
    writer.resume(finish.commandFolder, finish.description);
    // The disks come first: what the record cannot keep is told once, after
    // every student has the file.
    std::optional<std::string> problem;
    auto keep = [&](const std::function<void()>& step) {
        if (!problem)
            problem = FailureText(step);
    };

    TextFileHandle& file = state.resultFile;
    for (int firm : finish.remaining) {
        const std::string& bytes = finish.resultFiles.at(firm);
        op.ShowNotice("Computing and writing students resultfile " + std::to_string(firm) + " now");
        // The round's own check: a disk whose firm file names another market
        // or another firm waits for the right one.
        op.expectFirm(firm);
        op.requireFirmDisk(
            [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
                const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
                if (names && (names->market != finish.marketName || names->firm != firm))
                    return names;
                return std::nullopt;
            },
            WrongDiskUse::Never, finish.marketName);
        // A disk that is not this market's by its firm file (the one folder
        // of --disk, a stick or folder without one) may hold another
        // market's results: they go only when the operator says so, as a
        // re-issue asks.
        const std::string name = DiskName(ResultFileName(firm));
        const DiskFirmFile firmFile = ReadDiskFirmFile(state.files);
        state.files.CheckIo();
        const std::optional<FirmFileNames> names = firmFile.bytes ? ParseFirmFile(*firmFile.bytes) : std::nullopt;
        const bool thisMarket = names && names->market == finish.marketName;
        if (!thisMarket && HoldsOtherBytes(state, name, bytes) && !ReplaceConfirmed(op, name))
            throw CommandFailure(finish.title + " is not finished: " + name + " on " + op.diskName() +
                                 " was kept as it was");
        file.CreateForWriting(ResultFileName(firm));
        state.files.CheckIo();
        file.WriteText(bytes);
        state.files.CheckIo();
        file.Close();
        state.files.CheckIo();
        keep([&] { writer.keepFile(RecordedFile{firm, DiskName(ResultFileName(firm)), bytes, true}); });
        // A wait cancelled from now on asks before the finish stops.
        op.resultsWritten(firm);
    }

    std::vector<RecordedFile> files;
    for (const auto& [firm, bytes] : finish.resultFiles)
        files.push_back(RecordedFile{firm, DiskName(ResultFileName(firm)), bytes, true});
    keep([&] { writer.finish(CommandStatus::Complete, std::string(), files, FiguresCsv(files, &finish.figures)); });

    RoundFinishOutcome outcome;
    outcome.summary = Summary(finish);
    if (problem)
        outcome.recordProblem = "The finished round was not kept in the instructor's record: " + *problem + ".";
    return outcome;
}

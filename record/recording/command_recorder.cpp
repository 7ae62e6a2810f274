#include "record/recording/command_recorder.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "game/file_names.h"
#include "game/state.h"
#include "record/markets/command_choice.h"
#include "record/markets/league_columns.h"
#include "record/markets/market_results.h"
#include "record/markets/result_figures.h"
#include "record/store/csv.h"
#include "record/store/record_failure.h"
#include "record/store/record_limits.h"

namespace {

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The firm of "resultfile7", or 0 for any other name.
int ResultFileFirm(const std::string& name)
{
    const std::string prefix = "resultfile";
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return 0;
    int firm = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(begin, end, firm);
    if (error != std::errc() || stop != end || firm < 1 || firm > MaxFirms)
        return 0;
    return firm;
}

// The share as a spreadsheet reads it: the shortest text that gives the same
// double back.
std::string ShareText(double share)
{
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, share);
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace

std::vector<RecordedFile> FilesByFirm(const std::vector<CapturedFile>& captured)
{
    std::vector<RecordedFile> files;
    std::size_t pendingFrom = 0;
    int lastFirm = 0;
    for (const CapturedFile& file : captured) {
        if (!file.written || file.path == BalanceFileName)
            continue;
        RecordedFile kept;
        kept.name = BaseName(file.path);
        kept.bytes = file.bytes;
        kept.complete = file.complete();
        files.push_back(std::move(kept));
        const int firm = ResultFileFirm(files.back().name);
        if (firm == 0)
            continue;
        for (std::size_t i = pendingFrom; i < files.size(); ++i)
            files[i].firm = firm;
        pendingFrom = files.size();
        lastFirm = firm;
    }
    for (std::size_t i = pendingFrom; i < files.size(); ++i)
        files[i].firm = lastFirm + 1;
    return files;
}

std::string FiguresCsv(const std::vector<RecordedFile>& files, const RoundFigures* round)
{
    // The last result file of each firm, by firm number.
    std::map<int, std::vector<NamedFigure>> byFirm;
    std::vector<std::string> names;
    for (const RecordedFile& file : files) {
        if (ResultFileFirm(file.name) == 0)
            continue;
        std::vector<NamedFigure> figures = ReadResultFigures(file.bytes);
        for (const NamedFigure& figure : figures) {
            if (std::find(names.begin(), names.end(), figure.name) == names.end())
                names.push_back(figure.name);
        }
        byFirm[file.firm] = std::move(figures);
    }

    CsvRow header{FirmKey};
    if (round != nullptr) {
        header.push_back(ShareKey);
        header.push_back(GuestsKey);
    }
    header.insert(header.end(), names.begin(), names.end());
    std::string csv = CsvLine(header);
    for (const auto& [firm, figures] : byFirm) {
        CsvRow row{std::to_string(firm)};
        if (round != nullptr && firm >= 1 && firm <= MaxFirms) {
            row.push_back(ShareText(round->sharePercent[firm]));
            row.push_back(std::to_string(round->guests[firm]));
        }
        for (const std::string& name : names) {
            const auto found = std::find_if(figures.begin(), figures.end(),
                                            [&](const NamedFigure& figure) { return figure.name == name; });
            row.push_back(found == figures.end() ? std::string() : std::to_string(found->value));
        }
        csv += CsvLine(row);
    }
    return csv;
}

CommandRecorder::CommandRecorder(RecordingFileSystem& files, SeedLogRandom& random, FileSystem& recordSystem,
                                 std::string root)
    : files_(&files), random_(&random), record_(recordSystem, std::move(root))
{
}

std::string CommandRecorder::notKept(const std::string& why) const
{
    const std::string what = kind_ == CommandKind::Initialize ? "This initialization" : "This round";
    return what + " was not kept in the instructor's record: " + why + ".";
}

template <typename Step>
void CommandRecorder::keep(Step step)
{
    if (stopped_)
        return;
    try {
        step();
    } catch (const RecordFailure& failure) {
        stopped_ = true;
        if (!problem_)
            problem_ = notKept(failure.withPath());
    } catch (const std::exception& failure) {
        stopped_ = true;
        if (!problem_)
            problem_ = std::string("This command was not kept in the instructor's record: ") + failure.what() + ".";
    }
}

void CommandRecorder::start()
{
    if (writer_->started())
        return;
    writer_->start(kind_, state_->marketName, time_, roundMarket_);
    for (const RecordedFile& input : inputsWaiting_)
        writer_->keepFile(input);
    inputsWaiting_.clear();
    if (seedsWaiting_)
        writer_->keepSeeds(random_->seeds());
    seedsWaiting_ = false;
}

void CommandRecorder::begin(CommandKind kind, const GameState& state)
{
    kind_ = kind;
    time_ = RecordTimeNow();
    roundMarket_.clear();
    state_ = &state;
    figures_ = RoundFigures{};
    writer_.emplace(record_);
    problem_.reset();
    stopped_ = false;
    notCopied_.reset();
    kept_.clear();
    lastResultFirm_ = 0;
    inputsKept_.clear();
    inputsWaiting_.clear();
    seedsWaiting_ = false;
    random_->clearSeeds();
    // Seeds drawn before the folder is made go into it when it is.
    if (kind_ == CommandKind::Round)
        random_->watchSeeds([this](const std::vector<std::uint64_t>& seeds) {
            if (!writer_->started()) {
                seedsWaiting_ = true;
                return;
            }
            keep([&] { writer_->keepSeeds(seeds); });
        });
    RecordingFileSystem::Watcher watcher;
    // The command's folder comes before anything a disk receives.
    watcher.beforeWriting = [this](const std::string& path) {
        if (path != BalanceFileName)
            keep([&] { start(); });
    };
    watcher.finished = [this](const CapturedFile& file) { fileFinished(file); };
    files_->startCapture(std::move(watcher));
}

void CommandRecorder::keepInput(const std::string& name, const std::string& bytes)
{
    // What a replay needs: the parameters and the balance file. A firm file
    // read to check a disk is no input of the round.
    const bool input = "a:" + name == ParametersFileName || name == BalanceFileName;
    if (!input || bytes.empty() || std::find(inputsKept_.begin(), inputsKept_.end(), name) != inputsKept_.end())
        return;
    inputsKept_.push_back(name);
    // A student's hand-made parameters file may be of any size; the record
    // keeps no more than the program ever writes, and goes on without it.
    if (bytes.size() > RecordLimit::CopyBytes) {
        notCopied_ = "The " + name +
                     " file this round read was not kept in the instructor's record: it is larger "
                     "than the program ever writes it.";
        return;
    }
    if (!writer_->started()) {
        inputsWaiting_.push_back(RecordedFile{0, name, bytes, true});
        return;
    }
    keep([&] { writer_->keepFile(RecordedFile{0, name, bytes, true}); });
}

void CommandRecorder::fileFinished(const CapturedFile& file)
{
    if (!file.written) {
        // What a round read, for a replay: the first reading of each file is
        // enough, since a round changes neither the parameters nor the
        // balance file.
        if (kind_ == CommandKind::Round)
            keepInput(BaseName(file.path), file.bytes);
        return;
    }
    if (file.path == BalanceFileName)
        return;
    RecordedFile kept;
    kept.name = BaseName(file.path);
    kept.bytes = file.bytes;
    kept.complete = file.complete();
    const int resultFirm = ResultFileFirm(kept.name);
    kept.firm = resultFirm != 0 ? resultFirm : lastResultFirm_ + 1;
    if (resultFirm != 0)
        lastResultFirm_ = resultFirm;
    kept_.push_back(kept);
    keep([&] {
        start();
        writer_->keepFile(kept);
    });
}

std::string CommandRecorder::marketFolder() const
{
    if (!writer_ || !writer_->started())
        return std::string();
    return MarketFolderOf(writer_->folder());
}

int CommandRecorder::lastRound() const
{
    if (!writer_ || !writer_->started() || kind_ != CommandKind::Round)
        return 0;
    try {
        // The round's number among its market's commands, which its folder's
        // place alone decides.
        MarketEntry market;
        market.folder = MarketFolderOf(writer_->folder());
        const MarketResults results(record_, market);
        const MarketCommand* command = results.commandIn(writer_->folder());
        return command ? command->round() : 0;
    } catch (const RecordFailure&) {
        return 0;
    }
}

std::optional<std::string> CommandRecorder::finish(const GameState& state, const std::optional<std::string>& failure)
{
    state_ = &state;
    const std::vector<CapturedFile> captured = files_->stopCapture();
    random_->watchSeeds({});
    const bool round = kind_ == CommandKind::Round;
    const std::vector<RecordedFile> files = FilesByFirm(captured);
    if (round) {
        for (const CapturedFile& file : captured) {
            if (!file.written)
                keepInput(BaseName(file.path), file.bytes);
        }
    }
    // A command that never came to write a file of the disks (a number of
    // firms mistyped, a round that failed reading its parameters) leaves
    // nothing in the record.
    const bool wroteToADisk = std::any_of(captured.begin(), captured.end(), [](const CapturedFile& file) {
        return file.written && file.path != BalanceFileName;
    });
    if (!writer_->started() && !wroteToADisk) {
        state_ = nullptr;
        return problem_ ? problem_ : notCopied_;
    }
    keep([&] {
        start();
        // What was not kept as it went: the files a failure cut short.
        for (const RecordedFile& file : files) {
            const bool already = std::any_of(kept_.begin(), kept_.end(), [&](const RecordedFile& one) {
                return one.firm == file.firm && one.name == file.name && one.complete == file.complete &&
                       one.bytes == file.bytes;
            });
            if (!already)
                writer_->keepFile(file);
        }
        if (round) {
            writer_->keepSeeds(random_->seeds());
            for (int firm = 1; firm <= MaxFirms; ++firm) {
                if (figures_.decisionsPassedOver[firm])
                    writer_->note("the decisions of firm " + std::to_string(firm) +
                                  " were passed over: not a regular file");
            }
        }
        writer_->finish(failure ? CommandStatus::Incomplete : CommandStatus::Complete, failure.value_or(std::string()),
                        files, FiguresCsv(files, round ? &figures_ : nullptr));
    });
    // Kept or not, the command has ended: no reader may take it for one
    // that goes on.
    writer_->release();
    state_ = nullptr;
    // What could not be written at all says more than a copy left out.
    return problem_ ? problem_ : notCopied_;
}

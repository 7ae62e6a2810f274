/*
 * Gathers what one command read and wrote and turns it into a CommandRecord for the market record.
 * begin clears what an earlier command left and starts the capture; the command then runs, drawing
 * seeds and filling the figures; finish stops the capture and builds the record. The written files
 * are first given their firms, and the figures table is built from that sorted list. An exception
 * while the record is built becomes the notice that finish returns, so the command's own outcome
 * stands.
 */
#include "record/command_recorder.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "game/file_names.h"
#include "game/state.h"
#include "record/csv.h"
#include "record/result_figures.h"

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
    // The bare prefix has no number to parse and is refused at once.
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return 0;
    int firm = 0;
    const char* begin = name.data() + prefix.size();
    const char* end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(begin, end, firm);
    // The number must reach the end of the name, so "resultfile7x" gives 0, as does a number too
    // large for int. The upper bound also keeps the firm usable as an index into the round's
    // figures.
    if (error != std::errc() || stop != end || firm < 1 || firm > MaxFirms)
        return 0;
    return firm;
}

// The share as a spreadsheet reads it: the shortest text that gives the same
// double back.
std::string ShareText(double share)
{
    char text[32];
    // to_chars writes no terminating zero, so the text ends at the returned pointer.
    const auto [end, error] = std::to_chars(text, text + sizeof text, share);
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace

// A file's firm is known only once the result file after it turns up, so files wait from
// pendingFrom on. For example firmfile, resultfile1, firmfile, resultfile2, firmfile get the firms
// 1, 1, 2, 2, 3.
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
        // The name is read from the list because kept has been moved from.
        const int firm = ResultFileFirm(files.back().name);
        if (firm == 0)
            continue;
        for (std::size_t i = pendingFrom; i < files.size(); ++i)
            files[i].firm = firm;
        pendingFrom = files.size();
        lastFirm = firm;
    }
    // These are left when a command stops before a firm's result file. With no result file at all,
    // lastFirm is still 0 and they go to firm 1.
    for (std::size_t i = pendingFrom; i < files.size(); ++i)
        files[i].firm = lastFirm + 1;
    return files;
}

std::string FiguresCsv(const std::vector<RecordedFile>& files, const RoundFigures* round)
{
    // The last result file of each firm, by firm number.
    std::map<int, std::vector<NamedFigure>> byFirm;
    // The columns are the figure names of all result files, in the order they are first met, so
    // firms with different figures still share one header.
    std::vector<std::string> names;
    for (const RecordedFile& file : files) {
        if (ResultFileFirm(file.name) == 0)
            continue;
        std::vector<NamedFigure> figures = ReadResultFigures(file.bytes);
        for (const NamedFigure& figure : figures) {
            if (std::find(names.begin(), names.end(), figure.name) == names.end())
                names.push_back(figure.name);
        }
        // A later result file of the same firm replaces the earlier figures. The map also puts the
        // rows in order of firm number.
        byFirm[file.firm] = std::move(figures);
    }

    CsvRow header{"firm"};
    if (round != nullptr) {
        header.push_back("share percent");
        header.push_back("guests");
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
            // A figure this firm lacks leaves an empty cell, which keeps the columns in line and
            // is not mistaken for a 0.
            row.push_back(found == figures.end() ? std::string() : std::to_string(found->value));
        }
        csv += CsvLine(row);
    }
    return csv;
}

CommandRecorder::CommandRecorder(RecordingFileSystem& files, SeedLogRandom& random, std::string root)
    : files_(&files), random_(&random), record_(std::move(root))
{
}

void CommandRecorder::begin(const std::string& kind)
{
    kind_ = kind;
    // The time is taken at the start, so the record carries when the command began, not when it
    // ended.
    time_ = RecordTimeNow();
    // Cleared in place, so a reference obtained from figures() stays valid and no share or guest
    // count of an earlier round remains.
    figures_ = RoundFigures{};
    random_->clearSeeds();
    files_->startCapture();
}

std::optional<std::string> CommandRecorder::finish(const GameState& state, const std::optional<std::string>& failure)
{
    const std::vector<CapturedFile> captured = files_->stopCapture();
    try {
        CommandRecord command;
        command.kind = kind_;
        command.marketName = state.marketName;
        command.time = time_;
        command.complete = !failure.has_value();
        command.failure = failure.value_or(std::string());
        command.files = FilesByFirm(captured);
        const bool round = kind_ == "round";
        if (round) {
            command.seeds = random_->seeds();
            // What the round read: the first reading of each file is enough,
            // since a round changes neither the parameters nor the balance file.
            for (const CapturedFile& file : captured) {
                const std::string name = BaseName(file.path);
                // An empty reading is not noted as seen, so a later reading of the same file with
                // content is still taken.
                if (file.written || file.bytes.empty())
                    continue;
                const bool seen = std::any_of(command.inputs.begin(), command.inputs.end(),
                                              [&](const RecordedFile& input) { return input.name == name; });
                // Firm 0 marks an input as belonging to no firm.
                if (!seen)
                    command.inputs.push_back(RecordedFile{0, name, file.bytes, true});
            }
        }
        // Needs command.files to be filled already. A null pointer leaves out the share and guests
        // columns, which only a round has.
        command.figuresCsv = FiguresCsv(command.files, round ? &figures_ : nullptr);
        return record_.keep(command);
    } catch (const std::exception& problem) {
        return std::string("This command was not kept in the instructor's record: ") + problem.what() + ".";
    }
}

#include "record/disks/reissue.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/file_layer.h"
#include "game/files/retry_interrupted.h"
#include "game/firm_file.h"
#include "game/operator.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "record/disks/replace_question.h"
#include "record/markets/command_choice.h"
#include "record/markets/market_in_play.h"
#include "record/markets/market_results.h"
#include "record/markets/stick_files.h"
#include "record/store/market_record.h"

namespace {

// Whether the file, which the record names as the disk does but without
// "a:", is the firm file.
bool IsFirmFile(const std::string& name)
{
    return "a:" + name == FirmFileName;
}

// Only the game's own disk files are written back; a record edited by hand
// cannot make a name reach outside drive a:.
bool IsDiskFileOf(const std::string& name, int firm)
{
    return "a:" + name == ParametersFileName || IsFirmFile(name) || "a:" + name == ResultFileName(firm);
}

bool IsResultFile(const std::string& name)
{
    return name.starts_with("resultfile");
}

// One file to be written, read whole from the record before any is written.
struct Planned {
    std::string name;
    std::string bytes;
    int round = 0;
};

// The firm the disk's firm file names, where that is another firm than this
// one of the market (or a firm of another market).
std::optional<FirmFileNames> OtherFirmOnDisk(GameState& state, const std::string& marketName, int firm)
{
    // Found as a file statement finds it: below the firm's folder, no link.
    const DiskFirmFile firmFile = ReadDiskFirmFile(state.files);
    state.files.CheckIo();
    const std::optional<FirmFileNames> names = firmFile.bytes ? ParseFirmFile(*firmFile.bytes) : std::nullopt;
    if (names && (names->market != marketName || names->firm != firm))
        return names;
    return std::nullopt;
}

// Writes the planned files after the notice, on the firm's disk: a disk that
// holds another firm or another market waits for the right one; a stick of
// another market may still be used where the firm file is written, one of
// another firm of this market never.
// With ask, a file of the disk that holds other bytes is replaced only when
// the operator says so. Every question comes before the first write, so that
// a disk whose firm file names another firm and stays so gets nothing at all:
// it would hold one firm's firm file and another firm's results.
ReissueOutcome WritePlanned(GameState& state, Operator& commandOperator, const std::string& marketName, int firm,
                            const std::vector<Planned>& planned, bool ask)
{
    DriveSession op(state, commandOperator);
    const std::string firmText = std::to_string(firm);
    ReissueOutcome outcome;
    outcome.firm = firm;
    if (!op.ShowNoticeWithCancel("I am writing the files of students firm " + firmText + " again now")) {
        outcome.cancelled = true;
        return outcome;
    }
    // A stick of another market can only be given to the firm with the
    // firm's own firm file: a round's result file alone would be written to
    // a disk that stays another market's, so it gets nothing.
    const bool writesFirmFile =
        std::any_of(planned.begin(), planned.end(), [](const Planned& one) { return IsFirmFile(one.name); });
    op.expectNewFirmDisk(firm);
    op.requireFirmDisk(
        [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            if (names && (names->market != marketName || names->firm != firm))
                return names;
            return std::nullopt;
        },
        writesFirmFile ? WrongDiskUse::OtherMarket : WrongDiskUse::Never, marketName);

    const std::optional<FirmFileNames> otherFirm = OtherFirmOnDisk(state, marketName, firm);
    bool firmFileReplaced = false;
    for (const Planned& one : planned) {
        bool write = true;
        if (ask && HoldsOtherBytes(state, one.name, one.bytes))
            write = ReplaceConfirmed(op, one.name);
        outcome.files.push_back(ReissuedFile{one.name, one.round, write});
        const bool isFirmFile = IsFirmFile(one.name);
        firmFileReplaced = firmFileReplaced || (isFirmFile && write);
        // The firm file stays another firm's: nothing more needs asking.
        if (isFirmFile && !write && otherFirm)
            break;
    }
    outcome.disk = op.diskName();
    if (otherFirm && !firmFileReplaced) {
        outcome.otherFirm = otherFirm;
        for (ReissuedFile& file : outcome.files)
            file.written = false;
        return outcome;
    }

    TextFileHandle& file = state.resultFile;
    for (std::size_t i = 0; i < outcome.files.size(); ++i) {
        if (!outcome.files[i].written)
            continue;
        file.CreateForWriting("a:" + planned[i].name);
        state.files.CheckIo();
        file.WriteText(planned[i].bytes);
        state.files.CheckIo();
        file.Close();
        state.files.CheckIo();
    }
    return outcome;
}

// A re-issue that wrote a file makes its market the one played last. The note
// only spares a question later; a record that cannot take it goes on without.
ReissueOutcome Noted(const MarketRecord& record, const std::string& marketFolder, ReissueOutcome outcome)
{
    const bool wrote =
        std::any_of(outcome.files.begin(), outcome.files.end(), [](const ReissuedFile& file) { return file.written; });
    if (!wrote)
        return outcome;
    try {
        NoteMarketPlayed(record, marketFolder);
    } catch (const CommandFailure&) {
    }
    return outcome;
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::string ReissueLine(const ReissueOutcome& outcome)
{
    std::vector<std::string> written;
    std::vector<std::string> kept;
    for (const ReissuedFile& file : outcome.files) {
        if (!file.written) {
            kept.push_back(file.name);
            continue;
        }
        if (!IsResultFile(file.name)) {
            written.push_back(file.name);
            continue;
        }
        written.push_back(file.name +
                          (file.round == 0 ? " (initialization)" : " (round " + std::to_string(file.round) + ")"));
    }
    std::string line = "Firm " + std::to_string(outcome.firm) + ": ";
    if (outcome.otherFirm) {
        return line + "nothing written to " + outcome.disk + ", whose firmfile holds firm " +
               std::to_string(outcome.otherFirm->firm) + " of " + Isolated(outcome.otherFirm->market) + ".";
    }
    line += (written.empty() ? std::string("nothing") : Listed(written)) + " written to " + outcome.disk;
    if (!kept.empty())
        line += "; " + Listed(kept) + (kept.size() == 1 ? " kept as it was" : " kept as they were");
    return line + ".";
}

ReissueOutcome ReissueFirm(GameState& state, Operator& commandOperator, const MarketRecord& record,
                           const MarketCommand& command, int firm)
{
    const std::string& commandFolder = command.folder();
    const std::optional<CommandDescription>& description = command.description();
    if (!description)
        throw CommandFailure("The record in " + commandFolder + " is not complete enough to write again");
    const std::string firmText = std::to_string(firm);
    const int round = command.round();

    std::vector<Planned> planned;
    for (const ListedFile& file : description->files) {
        if (file.firm != firm)
            continue;
        if (!IsDiskFileOf(file.name, firm))
            throw CommandFailure("The record holds a file '" + file.name + "' that is no file of firm " + firmText);
        if (!file.complete)
            throw CommandFailure("The record holds only part of " + file.name + " of firm " + firmText +
                                 ": the command failed while writing it");
        planned.push_back(Planned{file.name, record.listedCopy(commandFolder, file), round});
    }
    if (planned.empty())
        throw CommandFailure("The record of this command holds no files of firm " + firmText);
    return Noted(record, MarketFolderOf(commandFolder),
                 WritePlanned(state, commandOperator, description->marketName, firm, planned, false));
}

ReissueOutcome ReplaceLostStick(GameState& state, Operator& commandOperator, const MarketRecord& record,
                                const MarketEntry& market, int firm)
{
    std::vector<Planned> planned;
    for (const StickFile& file : LatestStickFiles(record, market, firm))
        planned.push_back(Planned{file.listed.name, record.listedCopy(file.commandFolder, file.listed), file.round});
    return Noted(record, market.folder, WritePlanned(state, commandOperator, market.name, firm, planned, true));
}

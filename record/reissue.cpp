#include "record/reissue.h"

#include <vector>

#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/firm_file.h"
#include "game/operator.h"
#include "game/state.h"
#include "record/market_record.h"
#include "record/record_failure.h"

namespace {

// Only the game's own disk files are written back; a record edited by hand
// cannot make a name reach outside drive a:.
bool IsDiskFileOf(const std::string& name, int firm)
{
    return "a:" + name == ParametersFileName || "a:" + name == FirmFileName || "a:" + name == ResultFileName(firm);
}

// The copy of a listed file, read whole: a copy that is missing, is no
// regular file, cannot be read or is not as long as the description says is
// lost, and nothing of the firm's files is written.
std::string RecordedCopy(const MarketRecord& record, const std::string& commandFolder, const ListedFile& file)
{
    const std::string path =
        RecordStore::join(RecordStore::join(commandFolder, MarketRecord::firmFolder(file.firm)), file.name);
    const std::string lost = "The record has lost its copy of " + file.name;
    std::optional<std::string> bytes;
    try {
        bytes = record.fileBytes(commandFolder, file.firm, file.name);
    } catch (const RecordFailure& failure) {
        throw RecordFailure(lost, failure.path());
    }
    if (!bytes || (file.size && bytes->size() != *file.size))
        throw RecordFailure(lost, path);
    return std::move(*bytes);
}

} // namespace

void ReissueFirm(GameState& state, Operator& commandOperator, const MarketRecord& record,
                 const std::string& commandFolder, int firm)
{
    DriveSession op(state, commandOperator);
    const std::optional<CommandDescription> description = record.describe(commandFolder);
    if (!description)
        throw CommandFailure("The record in " + commandFolder + " is not complete enough to write again");
    const std::string firmText = std::to_string(firm);

    struct Planned {
        std::string name;
        std::string bytes;
    };
    std::vector<Planned> planned;
    for (const ListedFile& file : description->files) {
        if (file.firm != firm)
            continue;
        if (!IsDiskFileOf(file.name, firm))
            throw CommandFailure("The record holds a file '" + file.name + "' that is no file of firm " + firmText);
        if (!file.complete)
            throw CommandFailure("The record holds only part of " + file.name + " of firm " + firmText +
                                 ": the command failed while writing it");
        planned.push_back(Planned{file.name, RecordedCopy(record, commandFolder, file)});
    }
    if (planned.empty())
        throw CommandFailure("The record of this command holds no files of firm " + firmText);

    op.ShowNotice("I am writing the files of students firm " + firmText + " again now");
    // With sticks: the firm's stick, or a fresh one in place of the lost one.
    // A stick that holds another firm or another market waits for the right
    // one, and may still be used: the instructor knows which stick is meant.
    op.expectFirm(firm);
    op.requireFirmDisk(
        [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            if (names && (names->market != description->marketName || names->firm != firm))
                return names;
            return std::nullopt;
        },
        true);
    TextFileHandle& file = state.resultFile;
    for (const Planned& one : planned) {
        file.CreateForWriting("a:" + one.name);
        state.files.CheckIo();
        file.WriteText(one.bytes);
        state.files.CheckIo();
        file.Close();
        state.files.CheckIo();
    }
}

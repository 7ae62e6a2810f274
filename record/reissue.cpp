#include "record/reissue.h"

#include <vector>

#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/firm_file.h"
#include "game/files/command_failure.h"
#include "game/operator.h"
#include "game/state.h"
#include "record/market_record.h"

namespace {

// Only the game's own disk files are written back; a record edited by hand
// cannot make a name reach outside drive a:.
bool IsDiskFileOf(const std::string& name, int firm)
{
    return "a:" + name == ParametersFileName || "a:" + name == FirmFileName || "a:" + name == ResultFileName(firm);
}

} // namespace

std::string ChooseRecordedCommand(const MarketRecord& record, const std::optional<std::string>& market,
                                  std::optional<int> round)
{
    std::optional<MarketEntry> chosen;
    if (market) {
        chosen = record.findMarket(*market);
        if (!chosen)
            throw CommandFailure("The record holds no market named '" + *market + "'");
    } else {
        const std::vector<MarketEntry> all = record.markets();
        if (all.empty())
            throw CommandFailure("The record holds no market yet");
        chosen = all.back();
    }
    const std::vector<CommandEntry> commands = MarketRecord::commands(chosen->folder);
    if (commands.empty())
        throw CommandFailure("The record of market '" + chosen->name + "' holds no command");
    if (!round)
        return commands.back().folder;

    int rounds = 0;
    for (const CommandEntry& command : commands) {
        if (*round == 0 && command.kind == "initialize")
            return command.folder;
        if (command.kind == "round" && ++rounds == *round)
            return command.folder;
    }
    if (*round == 0)
        throw CommandFailure("The record of market '" + chosen->name + "' holds no initialization");
    throw CommandFailure("The record of market '" + chosen->name + "' holds no round " + std::to_string(*round));
}

void ReissueFirm(GameState& state, Operator& commandOperator, const std::string& commandFolder, int firm)
{
    DriveSession op(state, commandOperator);
    const std::optional<CommandDescription> description = MarketRecord::describe(commandFolder);
    if (!description)
        throw CommandFailure("The record in " + commandFolder + " is not complete enough to write again");
    const std::string firmText = std::to_string(firm);

    struct Planned {
        std::string name;
        std::string bytes;
    };
    std::vector<Planned> planned;
    for (const RecordedFile& file : description->files) {
        if (file.firm != firm)
            continue;
        if (!IsDiskFileOf(file.name, firm))
            throw CommandFailure("The record holds a file '" + file.name + "' that is no file of firm " + firmText);
        if (!file.complete)
            throw CommandFailure("The record holds only part of " + file.name + " of firm " + firmText +
                                 ": the command failed while writing it");
        std::optional<std::string> bytes = MarketRecord::fileBytes(commandFolder, firm, file.name);
        if (!bytes)
            throw CommandFailure("The record has lost its copy of " + file.name + " of firm " + firmText);
        planned.push_back(Planned{file.name, std::move(*bytes)});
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

#include "game/initialization.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/balance_sheet.h"
#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/integer_text.h"
#include "game/firm_count.h"
#include "game/firm_file.h"
#include "game/operator.h"
#include "game/state.h"

namespace {

// The typed number of firms becomes a count by the same rule as a number read
// from a file, except that only blanks may lead it: the operator's text never
// holds line ends, and a tab is not something a person types into the box.
std::int32_t ConvertFirmCount(const std::string& typed)
{
    std::string_view rest = typed;
    const std::size_t firstNonBlank = rest.find_first_not_of(' ');
    rest.remove_prefix(firstNonBlank == std::string_view::npos ? rest.size() : firstNonBlank);
    const std::optional<std::int32_t> count = ParseInt32(rest);
    if (!count)
        throw CommandFailure("'" + typed + "' is not a valid integer value");
    return *count;
}

// The name becomes line 1 of the parameters file and is read back up to the
// first CR: a CR or an LF in it would make the rest of the name the firm count
// of the next round, and a NUL has no place in a text file. Every other byte
// is kept as typed.
void RefuseControlCharacters(const std::string& name)
{
    if (name.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos)
        return;
    throw CommandFailure("A market name cannot contain a CR, an LF or a NUL character");
}

void WriteParametersFile(GameState& state)
{
    TextFileHandle& file = state.parametersFile;
    file.CreateForWriting(ParametersFileName);
    state.files.CheckIo();
    file.WriteText(state.marketName);
    file.EndLine();
    state.files.CheckIo();
    file.WriteInt32(state.firmCount);
    file.EndLine();
    state.files.CheckIo();
    file.Close();
    state.files.CheckIo();
}

// Before a firm's files go on the disk: a disk that holds a firm of another
// market, or a firm this command has just written, is most likely a disk that
// should have been swapped. The operator may still use it, since one disk may
// hold a whole market.
void RequireFreshDisk(GameState& state, DriveSession& drive, std::int32_t firm,
                      const std::vector<std::string>& writtenFirmFiles)
{
    drive.expectNewFirmDisk(firm);
    drive.requireFirmDisk(
        [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            if (!names)
                return std::nullopt;
            const bool written =
                std::find(writtenFirmFiles.begin(), writtenFirmFiles.end(), firmFile) != writtenFirmFiles.end();
            if (names->market != state.marketName || written)
                return names;
            return std::nullopt;
        },
        true);
}

// One firm's disk: its firm file and its opening result file. The firm file is
// created first and closed first, because that is the order the disk sees.
void PrepareFirm(GameState& state, DriveSession& op, std::int32_t firm, std::vector<std::string>& writtenFirmFiles)
{
    const std::string firmNumberText = std::to_string(firm);
    op.ShowNotice("I am initializing students firm " + firmNumberText + " now");

    RequireFreshDisk(state, op, firm, writtenFirmFiles);
    state.firmFile.CreateForWriting(FirmFileName);
    state.files.CheckIo();
    state.resultFile.CreateForWriting(ResultFileName(firm));
    state.files.CheckIo();

    SetOpeningBalance(state);

    state.firmFile.WriteText(state.marketName);
    state.firmFile.WriteInt32(state.firmCount);
    state.firmFile.WriteInt32(firm);
    state.firmFile.Flush();
    state.files.CheckIo();

    state.firmFile.Close();
    state.files.CheckIo();
    writtenFirmFiles.push_back(state.marketName + std::to_string(state.firmCount) + firmNumberText);
    state.resultFile.Close();
    state.files.CheckIo();
}

} // namespace

void InitializeMarket(GameState& state, Operator& commandOperator)
{
    DriveSession op(state, commandOperator);
    op.ShowNotice("initialize the game");
    std::string marketName = op.AskText("what market do you want to initialize?", "name", "market");
    // Refused before it is stored and before anything is written, so a
    // refused name leaves the previous one and every file as they were.
    RefuseControlCharacters(marketName);
    state.marketName = std::move(marketName);

    const std::string typedCount = op.AskText("how many firms are there in this market?", "number", "number");
    const std::int32_t firmCount = ConvertFirmCount(typedCount);
    // Refused before it is stored, so a refused count leaves the previous one.
    RefuseTooManyFirms(firmCount);
    state.firmCount = firmCount;

    op.ShowNotice("please insert a disk with enough space");
    op.expectNewFirmDisk(0);
    WriteParametersFile(state);

    // A local counter, not currentFirm: the initialization leaves the round's
    // loop counter as it found it.
    std::vector<std::string> writtenFirmFiles;
    for (std::int32_t firm = 1; firm <= state.firmCount; ++firm) {
        PrepareFirm(state, op, firm, writtenFirmFiles);
        op.firmInitialized(firm);
    }

    op.ShowNotice("Now press the button read students disk");
}

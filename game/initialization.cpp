#include "game/initialization.h"
#include "game/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/balance_sheet.h"
#include "game/disk_holding.h"
#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/integer_text.h"
#include "game/firm_count.h"
#include "game/firm_file.h"
#include "game/market_book.h"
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

// A class found on a disk: what a question says of it, and its firm file.
struct ClassFound {
    std::string description;
    std::string firmFile;
};

// What the disk in the folder holds of a class, as a question names it:
// "FIRM1 holds firm 1 of market Harbour, round 3 played 10:42"; nothing where
// it holds neither a firm file nor a parameters file. A file that cannot be
// read fails as a file statement does: a disk that is going away is no
// empty one.
std::optional<ClassFound> ClassOnDisk(GameState& state, const std::string& diskName, const std::string& folder)
{
    const auto read = [&](const std::string& gameName, std::size_t limit) {
        const std::string path = DiskFilePath(folder, gameName);
        const DiskFileRead got = ReadDiskFile(state.files.system(), path, limit);
        if (got.error != 0) {
            state.files.recordSystemError(got.error, path, gameName);
            state.files.CheckIo();
        }
        return got.bytes;
    };
    const std::string holds = diskName + " holds ";
    if (const std::optional<std::string> firmFile = read(FirmFileName, MaxFirmFileBytes)) {
        const std::optional<FirmFileNames> names = ParseFirmFile(*firmFile);
        if (!names)
            return ClassFound{holds + "a firm file", *firmFile};
        const std::string text =
            holds + "firm " + std::to_string(names->firm) + " of market " + Isolated(names->market);
        if (state.marketBook == nullptr)
            return ClassFound{text, *firmFile};
        const DiskHolding holding{folder, *names, read(ResultFileName(names->firm), MaxResultFileBytes)};
        const std::string standing = state.marketBook->standing(holding);
        return ClassFound{standing.empty() ? text : text + ", " + standing, *firmFile};
    }
    const std::optional<std::string> parameters = read(ParametersFileName, MaxParametersBytes);
    if (!parameters)
        return std::nullopt;
    if (const std::optional<ParametersNames> names = ParseParameters(*parameters))
        return ClassFound{holds + "the parameters file of market " + Isolated(names->market), std::string()};
    return ClassFound{holds + "a parameters file", std::string()};
}

// Before the parameters file goes on the disk, which with sticks is firm 1's
// (a stick already in that holds firm 1 is taken): a disk that holds a firm
// file or a parameters file may be a running class's, whose parameters would
// be gone. The operator says whether a new market starts on it; "Stop" ends
// the command with nothing written. Returns the firm file of a disk the
// operator gave to the new market, which firm 1's check then takes as it is.
std::optional<std::string> ConfirmNewMarketDisk(GameState& state, DriveSession& drive)
{
    if (!drive.checksFirmFiles())
        return std::nullopt;
    // Any disk may take a new market: the check only finds the disk.
    drive.requireFirmDisk([](const std::string&) { return std::optional<FirmFileNames>(); }, WrongDiskUse::Never,
                          state.marketName);
    const std::optional<std::string> path = state.files.resolve(ParametersFileName);
    state.files.CheckIo();
    const std::string folder = FileLayer::containingDirectory(*path);
    const std::optional<ClassFound> there = ClassOnDisk(state, drive.diskName(), folder);
    if (!there)
        return std::nullopt;
    if (!drive.Confirm(there->description + ". Start a new market on it?", "New market", "Stop"))
        throw CommandFailure(there->description + ": nothing was written");
    return there->firmFile;
}

// Before a firm's files go on the disk: a disk that holds another firm, of
// any market, or a firm of another market, is most likely a disk that should
// have been swapped. The operator may still use it, since one disk may hold a
// whole market: a disk of another market at once, one of another firm of this
// market after a question that names both firms. accepted: the firm file of
// the disk the operator gave to the new market, which is right for firm 1.
void RequireFreshDisk(GameState& state, DriveSession& drive, std::int32_t firm, const std::string& accepted)
{
    drive.expectNewFirmDisk(firm);
    drive.requireFirmDisk(
        [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            if (!names || (firm == 1 && !accepted.empty() && firmFile == accepted))
                return std::nullopt;
            if (names->market != state.marketName || names->firm != firm)
                return names;
            return std::nullopt;
        },
        WrongDiskUse::Asked, state.marketName);
}

// One firm's disk: its firm file and its opening result file. The firm file is
// created first and closed first, because that is the order the disk sees.
void PrepareFirm(GameState& state, DriveSession& op, std::int32_t firm, const std::string& accepted)
{
    const std::string firmNumberText = std::to_string(firm);
    op.ShowNotice("I am initializing students firm " + firmNumberText + " now");

    RequireFreshDisk(state, op, firm, accepted);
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
    const std::string accepted = ConfirmNewMarketDisk(state, op).value_or(std::string());
    WriteParametersFile(state);

    // A local counter, not currentFirm: the initialization leaves the round's
    // loop counter as it found it.
    for (std::int32_t firm = 1; firm <= state.firmCount; ++firm) {
        PrepareFirm(state, op, firm, accepted);
        op.firmInitialized(firm);
    }

    op.ShowNotice("Now press the button read students disk");
}

#include "game/initialization.h"
#include "game/outside_text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/balance_sheet.h"
#include "game/command_stopped.h"
#include "game/drive_session.h"
#include "game/drives/disk_holding.h"
#include "game/drives/market_book.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/file_layer.h"
#include "game/files/integer_text.h"
#include "game/files/memory_file_system.h"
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

// A class found on a disk: what a question says of it, its firm file, that
// firm's result file, and the market of the record it belongs to.
struct ClassFound {
    std::string description;
    std::string firmFile; // empty where the disk holds none
    std::optional<std::string> resultFile;
    std::string market; // the record's own name for it; empty where the record cannot tell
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
            return ClassFound{holds + "a firm file", *firmFile, std::nullopt, std::string()};
        ClassFound found{holds + "firm " + std::to_string(names->firm) + " of market " + Isolated(names->market),
                         *firmFile, read(ResultFileName(names->firm), MaxResultFileBytes), std::string()};
        if (state.marketBook == nullptr)
            return found;
        const DiskStanding standing = state.marketBook->standing(DiskHolding{folder, *names, found.resultFile});
        found.market = standing.market;
        if (!standing.standing.empty())
            found.description += ", " + standing.standing;
        return found;
    }
    const std::optional<std::string> parameters = read(ParametersFileName, MaxParametersBytes);
    if (!parameters)
        return std::nullopt;
    if (const std::optional<ParametersNames> names = ParseParameters(*parameters))
        return ClassFound{holds + "the parameters file of market " + Isolated(names->market), std::string(),
                          std::nullopt, std::string()};
    return ClassFound{holds + "a parameters file", std::string(), std::nullopt, std::string()};
}

// The same for the disk in drive a:, found as the file statement for gameName
// finds it.
std::optional<ClassFound> ClassInDrive(GameState& state, DriveSession& drive, const std::string& gameName)
{
    const std::optional<std::string> path = state.files.resolve(gameName);
    state.files.CheckIo();
    return ClassOnDisk(state, drive.diskName(), FileLayer::containingDirectory(*path));
}

// The disks the operator gave to the new market: the firm file of the one
// that takes the parameters file, which firm 1's check then takes as it is,
// and the markets of the record they held, whose other disks are not asked
// about again.
struct GivenDisks {
    std::string firmFile;
    std::set<std::string> markets;
};

// Before the parameters file goes on the disk, which with sticks is firm 1's
// (a stick already in that holds firm 1 is taken): a disk that holds a firm
// file or a parameters file may be a running class's, whose parameters would
// be gone. The operator says whether a new market starts on it; "Stop" ends
// the command with nothing written.
GivenDisks ConfirmNewMarketDisk(GameState& state, DriveSession& drive)
{
    if (!drive.checksFirmFiles())
        return {};
    // Any disk may take a new market: the check only finds the disk.
    drive.requireFirmDisk([](const std::string&) { return std::optional<FirmFileNames>(); }, WrongDiskUse::Never,
                          state.marketName);
    const std::optional<ClassFound> there = ClassInDrive(state, drive, ParametersFileName);
    if (!there)
        return {};
    if (!drive.Confirm(there->description + ". Start a new market on it?", "New market", "Stop"))
        throw CommandFailure(there->description + ": nothing was written");
    GivenDisks given{there->firmFile, {}};
    if (!there->market.empty())
        given.markets.insert(there->market);
    return given;
}

// The firm file this command writes for the firm.
std::string NewFirmFile(const GameState& state, std::int32_t firm)
{
    return state.marketName + std::to_string(state.firmCount) + std::to_string(firm);
}

// The opening result file as this command writes it, made in memory, so that
// a disk that holds it already is known to lose nothing.
std::string OpeningResultFile()
{
    const std::string folder = "opening";
    MemoryFileSystem memory;
    memory.addDirectory(folder);
    GameState opening(memory, folder);
    opening.resultFile.CreateForWriting(ResultFileName(1));
    opening.files.CheckIo();
    SetOpeningBalance(opening);
    opening.resultFile.Close();
    opening.files.CheckIo();
    return memory.file(opening.files.resolve(ResultFileName(1)).value()).value_or(std::string());
}

// A disk whose firm file names the firm due of a market of this name (the
// wait has dealt with other firms and markets): unless the operator gave its
// market to the new one already, the class it belongs to would lose its
// round's results, or a disk that was never this market's would join it, so
// it is asked about. Where the record cannot tell its market, a disk that
// already holds what this command writes loses nothing. Returns what the
// question names, or nothing where there is nothing to ask.
std::optional<ClassFound> ClassToReplace(GameState& state, DriveSession& drive, std::int32_t firm,
                                         const GivenDisks& given, const std::string& opening)
{
    if (!drive.checksFirmFiles())
        return std::nullopt;
    std::optional<ClassFound> there = ClassInDrive(state, drive, FirmFileName);
    if (!there || there->firmFile.empty() || (firm == 1 && there->firmFile == given.firmFile))
        return std::nullopt;
    const std::optional<FirmFileNames> names = ParseFirmFile(there->firmFile);
    if (!names || names->market != state.marketName || names->firm != firm)
        return std::nullopt;
    if (!there->market.empty())
        return given.markets.count(there->market) != 0 ? std::nullopt : there;
    const bool unchanged =
        there->firmFile == NewFirmFile(state, firm) && (!there->resultFile || *there->resultFile == opening);
    return unchanged ? std::nullopt : there;
}

// In a folder of its own, which nothing can replace, "Stop" after the
// question ends the command; what firms before it received stays.
[[noreturn]] void StopAtFirm(const GameState& state, std::int32_t firm, const ClassFound& there)
{
    if (firm > 1)
        throw CommandStopped(StoppedCommand{FirmWork::Initialization, firm - 1, state.firmCount, state.marketName});
    throw CommandFailure(there.description + ": firm 1's files were not written");
}

// Before a firm's files go on the disk: a disk that holds another firm, of
// any market, or a firm of another market, is most likely a disk that should
// have been swapped. The operator may still use it, since one disk may hold a
// whole market: a disk of another market at once, one of another firm of this
// market after a question that names both firms. A disk of the due firm of a
// market of this name gets the new market's question; with sticks "Keep
// waiting" waits for another disk, as for a disk of another firm.
void RequireFreshDisk(GameState& state, DriveSession& drive, std::int32_t firm, GivenDisks& given,
                      const std::string& opening)
{
    // The firm file of a disk the operator kept for its own class.
    std::string kept;
    for (;;) {
        drive.expectNewFirmDisk(firm);
        drive.requireFirmDisk(
            [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
                const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
                if (!names || (firm == 1 && !given.firmFile.empty() && firmFile == given.firmFile))
                    return std::nullopt;
                if (names->market != state.marketName || names->firm != firm || firmFile == kept)
                    return names;
                return std::nullopt;
            },
            WrongDiskUse::Asked, state.marketName);
        const std::optional<ClassFound> there = ClassToReplace(state, drive, firm, given, opening);
        if (!there)
            return;
        // Only a drive that waits for disks can take another one.
        const bool waits = drive.waitsForDisks();
        if (drive.Confirm(there->description + ". Start a new market on it?", "New market",
                          waits ? "Keep waiting" : "Stop")) {
            if (!there->market.empty())
                given.markets.insert(there->market);
            return;
        }
        if (!waits)
            StopAtFirm(state, firm, *there);
        kept = there->firmFile;
    }
}

// One firm's disk: its firm file and its opening result file. The firm file is
// created first and closed first, because that is the order the disk sees.
void PrepareFirm(GameState& state, DriveSession& op, std::int32_t firm, GivenDisks& given, const std::string& opening)
{
    const std::string firmNumberText = std::to_string(firm);
    op.ShowNotice("I am initializing students firm " + firmNumberText + " now");

    RequireFreshDisk(state, op, firm, given, opening);
    state.firmFile.CreateForWriting(FirmFileName);
    state.files.CheckIo();
    state.resultFile.CreateForWriting(ResultFileName(firm));
    state.files.CheckIo();

    SetOpeningBalance(state);

    state.firmFile.WriteText(NewFirmFile(state, firm));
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
    GivenDisks given = ConfirmNewMarketDisk(state, op);
    WriteParametersFile(state);

    const std::string opening = op.checksFirmFiles() ? OpeningResultFile() : std::string();
    // A local counter, not currentFirm: the initialization leaves the round's
    // loop counter as it found it.
    for (std::int32_t firm = 1; firm <= state.firmCount; ++firm) {
        PrepareFirm(state, op, firm, given, opening);
        op.firmInitialized(firm);
    }

    op.ShowNotice("Now press the button read students disk");
}

#include "round/round_driver.h"

#include <string>

#include "game/balance_sheet.h"
#include "game/drive_session.h"
#include "game/drives/disk_holding.h"
#include "game/drives/market_book.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/firm_count.h"
#include "game/firm_file.h"
#include "game/operator.h"
#include "game/outside_text.h"
#include "game/state.h"
#include "round/allocation.h"
#include "round/decisions.h"
#include "round/extended_arithmetic.h"
#include "round/firm_pass.h"
#include "round/income_statement.h"
#include "round/round_figures.h"
#include "round/studies.h"

namespace {

void ReadParameters(GameState& state)
{
    TextFileHandle& file = state.parametersFile;
    file.OpenForReading(ParametersFileName);
    state.files.CheckIo();
    state.marketName = file.ReadLineText();
    file.SkipLine();
    state.files.CheckIo();
    state.firmCount = file.ReadInt32();
    file.SkipLine();
    state.files.CheckIo();
    file.Close();
    state.files.CheckIo();
}

// Where drive a: waits for disks (the sticks), the parameters file is read
// from firm 1's: where several are in, that one (of the market in play, where
// there are several) is drive a: without asking, and where only other firms'
// sticks are in, the round waits for it. A stick without a firm file is used
// as it is. A folder is firm 1's by its name.
void RequireParametersDisk(DriveSession& drive)
{
    if (!drive.waitsForDisks())
        return;
    drive.requireFirmDisk(
        [](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            if (names && names->firm != 1)
                return names;
            return std::nullopt;
        },
        WrongDiskUse::Never, std::string());
}

// Tells the record which of its markets this round plays, before anything is
// written: where markets share the name, the disk that holds the parameters
// file tells them apart, or the operator does.
void SettleRecordedMarket(GameState& state, Operator& op)
{
    if (state.marketBook == nullptr)
        return;
    const std::optional<std::string> path = state.files.resolve(ParametersFileName);
    state.files.CheckIo();
    state.marketBook->roundPlays(state.marketName, state.firmCount, FileLayer::containingDirectory(*path), op);
}

// "The parameters file says market bax; the firm file beside it says market
// bay": the parameters file names another market than the disk that holds it
// was initialized for, so the round is not played.
[[noreturn]] void RefuseOtherMarket(const std::string& said, const std::string& known)
{
    const std::string parameters = said.empty() ? "names no market" : "says market " + Isolated(said);
    throw CommandFailure("The parameters file " + parameters + "; the firm file beside it says market " +
                         Isolated(known));
}

// The students' disks hold a firm file beside the parameters file, written
// with it; without one nothing tells which market the parameters are of.
[[noreturn]] void RefuseParametersWithoutFirmFile()
{
    throw CommandFailure("The parameters file has no firm file beside it to name its market");
}

// The round plays the market it was initialized as: a parameters file whose
// market or number of firms was changed (firm 1's students hold it) would
// drop firms from the round, or add some, or play no firm at all, and still
// end as computed. The firm file beside it, which "Initialize" wrote there
// with the same name and number (on a fixed folder the last firm's), must say
// the same. The students' disks always hold one; a fixed folder made by hand
// may hold none, and its parameters are then played as they say (the
// record's market is held to them as the round's market is settled).
void RequireParametersOfFirmFile(GameState& state, const DriveSession& drive)
{
    const DiskFirmFile read = ReadDiskFirmFile(state.files);
    state.files.CheckIo();
    const std::optional<FirmFileNames> names = read.bytes ? ParseFirmFile(*read.bytes) : std::nullopt;
    if (!names && drive.checksFirmFiles())
        RefuseParametersWithoutFirmFile();
    if (!names)
        return;
    if (names->market != state.marketName)
        RefuseOtherMarket(state.marketName, names->market);
    if (names->firmCount != state.firmCount)
        RefuseOtherFirmCount(state.marketName, state.firmCount, names->firmCount);
}

// Opens the firm's decisions file read-only, so its contents stay as the
// students left them. Returns whether it is open: the decisions are drawn,
// not read, so a disk without a decisions file is passed over, and so is one
// whose decisions entry is no regular file (the round would never read it);
// figures note the latter. A missing disk directory is a different code and
// fails like any other open.
bool OpenDecisionsFile(GameState& state, RoundFigures& figures)
{
    state.decisionsFile.OpenForReading(DecisionsFileName);
    const bool missing = state.files.pending(FileErrorCode::FileNotFound);
    const bool notRegular = state.files.pending(FileErrorCode::NotARegularFile);
    if (missing || notRegular)
        state.files.clearError();
    if (notRegular)
        figures.decisionsPassedOver[state.currentFirm] = true;
    state.files.CheckIo();
    return !missing && !notRegular;
}

// Before a firm's files on drive a: are touched: a disk whose firm file names
// another market or another firm is the wrong disk, and the driver waits for
// the right one rather than mix two firms' files.
void RequireFirmDisk(GameState& state, DriveSession& drive)
{
    drive.expectFirm(state.currentFirm);
    drive.requireFirmDisk(
        [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            if (names && (names->market != state.marketName || names->firm != state.currentFirm))
                return names;
            return std::nullopt;
        },
        WrongDiskUse::Never, state.marketName);
}

// Whether a round opens the students' decisions files, or only draws.
enum class DecisionsFiles { Opened, NotOpened };

void ReadFirmDecisions(GameState& state, DriveSession& op, RandomSource& random, RoundFigures& figures,
                       DecisionsFiles files)
{
    const std::string firmNumber = std::to_string(state.currentFirm);
    bool decisionsOpen = false;
    if (files == DecisionsFiles::Opened) {
        RequireFirmDisk(state, op);
        decisionsOpen = OpenDecisionsFile(state, figures);
    }
    op.ShowNotice("I am reading the decisions of students group " + firmNumber + " now");
    SimulateDecisions(state, random);
    if (!decisionsOpen)
        return;
    state.decisionsFile.Close();
    state.files.CheckIo();
}

void WriteFirmResults(GameState& state, DriveSession& op, RoundFigures& figures)
{
    const std::string firmNumber = std::to_string(state.currentFirm);
    op.ShowNotice("Computing and writing students resultfile " + firmNumber + " now");

    // The firm keeps its indirect cost as a fraction from here on; the studies
    // of this and later firms show it so.
    const FirmRates rates = ConvertIndirectCost(state.firms[state.currentFirm].field(FirmField::IndirectCost));
    ComputeRevenues(state, figures, rates);

    // Created only now, after the notice, on whatever disk is in the drive.
    RequireFirmDisk(state, op);
    state.resultFile.CreateForWriting(ResultFileName(state.currentFirm));
    state.files.CheckIo();
    WriteIncomeStatement(state, figures, rates);
    ReadBalanceFile(state);
    WriteBalanceSection(state);
    state.marketResearchCost = 0;
    WriteStudiesSection(state);
    state.resultFile.Close();
    state.files.CheckIo();
}

// Reads the balance file once before the results pass: if it cannot be read,
// the round fails here, with the text firm 1's read would give, before any
// result file is created. Otherwise a missing balance file would cost firm 1
// its previous results, emptied for an income statement with nothing after it.
// The per-firm reads stay, so every result file still gets the balance file
// as it is at that moment.
void CheckBalanceFile(GameState& state)
{
    if (state.firmCount < 1)
        return;
    ReadBalanceFile(state);
}

void PlayRound(GameState& state, Operator& commandOperator, RandomSource& random, RoundFigures& figures,
               DecisionsFiles decisionsFiles)
{
    DriveSession op(state, commandOperator);
    figures = RoundFigures{};

    op.ShowNotice("Simulating how to read the students decisions");
    op.expectFirm(0);
    if (decisionsFiles == DecisionsFiles::Opened)
        RequireParametersDisk(op);
    ReadParameters(state);
    // A hand-edited parameters file must not make the round reach past the
    // firm table; refused before any disk is touched.
    RefuseTooManyFirms(state.firmCount);
    // Where the students' disks are not at hand, the parameters come from
    // the record, which keeps what the round read.
    if (decisionsFiles == DecisionsFiles::Opened)
        RequireParametersOfFirmFile(state, op);
    SettleRecordedMarket(state, op);

    ForEachFirm(state, [&](int) { ReadFirmDecisions(state, op, random, figures, decisionsFiles); });
    AllocateMarket(state, figures, random);
    CheckBalanceFile(state);
    ForEachFirm(state, [&](int) {
        WriteFirmResults(state, op, figures);
        op.resultsWritten(state.currentFirm);
    });

    op.ShowNotice("All results computed.Now Press End and go into the resultfiles on the disk");
}

} // namespace

void ReadStudentsDisks(GameState& state, Operator& commandOperator, RandomSource& random)
{
    // The figures of this run only: nothing carries over from an earlier run.
    RoundFigures figures{};
    ReadStudentsDisks(state, commandOperator, random, figures);
}

void ReadStudentsDisks(GameState& state, Operator& commandOperator, RandomSource& random, RoundFigures& figures)
{
    PlayRound(state, commandOperator, random, figures, DecisionsFiles::Opened);
}

void ComputeStudentsResults(GameState& state, Operator& commandOperator, RandomSource& random, RoundFigures& figures)
{
    PlayRound(state, commandOperator, random, figures, DecisionsFiles::NotOpened);
}

/*
 * Puts recorded copies of a firm's files back onto drive a:. Both ways in, one for the files of a
 * single command and one for the latest files of a lost stick, first gather every name, its bytes
 * and its round into a list, so whatever stops the gathering stops it before the disk is touched.
 * A shared writer then waits for the firm's disk, works through the list in order and notes which
 * files were written and which were kept. That outcome can be worded as one line of text.
 */
#include "record/reissue.h"

#include <vector>

#include "game/drive_session.h"
#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/firm_file.h"
#include "game/operator.h"
#include "game/state.h"
#include "record/command_choice.h"
#include "record/market_record.h"
#include "record/replace_question.h"
#include "record/stick_files.h"

namespace {

// Only the game's own disk files are written back; a record edited by hand
// cannot make a name reach outside drive a:.
bool IsDiskFileOf(const std::string& name, int firm)
{
    // The constants carry the drive, so the bare recorded name gets its prefix before the
    // comparison. The names must match exactly, which leaves no room for folder parts in a name.
    return "a:" + name == ParametersFileName || "a:" + name == FirmFileName || "a:" + name == ResultFileName(firm);
}

// Only the beginning is compared, because the rest of the name varies. ReissueLine uses this to
// decide which files get a round label.
bool IsResultFile(const std::string& name)
{
    return name.starts_with("resultfile");
}

// One file to be written, read whole from the record before any is written.
struct Planned {
    std::string name;
    std::string bytes;
    // 0 means the initialization rather than a round.
    int round = 0;
};

// Writes the planned files after the notice, on the firm's disk: a disk that
// holds another firm or another market waits for the right one, and may still
// be used, since the instructor knows which stick is meant. With ask, a file
// of the disk that holds other bytes is replaced only when the operator says so.
ReissueOutcome WritePlanned(GameState& state, Operator& commandOperator, const std::string& marketName, int firm,
                            const std::vector<Planned>& planned, bool ask)
{
    DriveSession op(state, commandOperator);
    const std::string firmText = std::to_string(firm);
    op.ShowNotice("I am writing the files of students firm " + firmText + " again now");
    op.expectNewFirmDisk(firm);
    op.requireFirmDisk(
        [&](const std::string& firmFile) -> std::optional<FirmFileNames> {
            const std::optional<FirmFileNames> names = ParseFirmFile(firmFile);
            // Names are handed back only for a readable firm file of another market or firm. A
            // file that does not parse gives nullopt, just as a matching one does.
            if (names && (names->market != marketName || names->firm != firm))
                return names;
            return std::nullopt;
        },
        true);

    ReissueOutcome outcome;
    outcome.firm = firm;
    // This one handle of the game state serves every file in turn, so each must be closed before
    // the next is created.
    TextFileHandle& file = state.resultFile;
    for (const Planned& one : planned) {
        bool write = true;
        // Without ask the disk is not compared at all and every file is written. With ask, a file
        // that does not hold other bytes is written without a question.
        if (ask && HoldsOtherBytes(state, one.name, one.bytes))
            write = ReplaceConfirmed(op, one.name);
        // Noted before the skip below, so that a file the operator kept is listed too, with
        // written false.
        outcome.files.push_back(ReissuedFile{one.name, one.round, write});
        if (!write)
            continue;
        file.CreateForWriting("a:" + one.name);
        // Checked after each step, so that nothing is written to a file that could not be created.
        // The close has its own check, or an error showing only there would pass for a written
        // file.
        state.files.CheckIo();
        file.WriteText(one.bytes);
        state.files.CheckIo();
        file.Close();
        state.files.CheckIo();
    }
    outcome.disk = op.diskName();
    return outcome;
}

// Puts a comma before each name but the first: "x" and "y" give "x, y". An empty list gives an
// empty text, which is why ReissueLine supplies "nothing" itself.
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

// For firm 3 and a disk called D, with resultfile3 of round 2 written and a file x kept, this
// gives "Firm 3: resultfile3 (round 2) written to D; x kept as it was."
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
    line += (written.empty() ? std::string("nothing") : Listed(written)) + " written to " + outcome.disk;
    if (!kept.empty())
        line += "; " + Listed(kept) + (kept.size() == 1 ? " kept as it was" : " kept as they were");
    return line + ".";
}

ReissueOutcome ReissueFirm(GameState& state, Operator& commandOperator, const MarketRecord& record,
                           const std::string& commandFolder, int firm)
{
    const std::optional<CommandDescription> description = record.describe(commandFolder);
    if (!description)
        throw CommandFailure("The record in " + commandFolder + " is not complete enough to write again");
    const std::string firmText = std::to_string(firm);
    // All the files come from one command, so they share its round.
    const int round = RoundNumber(record, MarketFolderOf(commandFolder), commandFolder);

    std::vector<Planned> planned;
    for (const ListedFile& file : description->files) {
        // Files of other firms are passed over before the checks, so a half-written file of firm 5
        // does not stop firm 3.
        if (file.firm != firm)
            continue;
        if (!IsDiskFileOf(file.name, firm))
            throw CommandFailure("The record holds a file '" + file.name + "' that is no file of firm " + firmText);
        if (!file.complete)
            throw CommandFailure("The record holds only part of " + file.name + " of firm " + firmText +
                                 ": the command failed while writing it");
        planned.push_back(Planned{file.name, record.listedCopy(commandFolder, file), round});
    }
    // An empty plan would otherwise still show the notice and wait for a disk with nothing to
    // write.
    if (planned.empty())
        throw CommandFailure("The record of this command holds no files of firm " + firmText);
    return WritePlanned(state, commandOperator, description->marketName, firm, planned, false);
}

// Unlike ReissueFirm, each file brings its own command folder and round, since the latest copies
// can come from different commands. The operator is asked before other bytes on the disk are
// replaced.
ReissueOutcome ReplaceLostStick(GameState& state, Operator& commandOperator, const MarketRecord& record,
                                const MarketEntry& market, int firm)
{
    std::vector<Planned> planned;
    for (const StickFile& file : LatestStickFiles(record, market, firm))
        planned.push_back(Planned{file.listed.name, record.listedCopy(file.commandFolder, file.listed), file.round});
    return WritePlanned(state, commandOperator, market.name, firm, planned, true);
}

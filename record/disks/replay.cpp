#include "record/disks/replay.h"

#include <ctime>
#include <fcntl.h>
#include <map>

#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/file_compare.h"
#include "game/outside_text.h"
#include "game/silent_operator.h"
#include "game/state.h"
#include "record/recording/command_recorder.h"
#include "record/recording/input_overlay_file_system.h"
#include "record/recording/listed_seed_random.h"
#include "record/recording/recording_file_system.h"
#include "record/store/local_time.h"
#include "record/store/market_record.h"
#include "round/round_driver.h"

namespace {

std::string RecordedInput(const MarketRecord& record, const std::string& folder, const std::string& name)
{
    std::optional<std::string> bytes = record.fileBytes(folder, 0, name);
    if (!bytes)
        throw CommandFailure("The record in " + Isolated(folder) + " holds no copy of the " + name + " the round read");
    return *bytes;
}

// How much later than the round's end a file it wrote may seem: a FAT disk
// keeps times to two seconds.
constexpr long long TimeSlack = 2;

// When the round ended: its command.txt is what it wrote last (at a finish
// too); where that cannot be looked at, when it started.
std::optional<long long> RoundEnd(FileSystem& system, const std::string& commandFolder,
                                  const CommandDescription& description)
{
    FileStatus described;
    const std::string path = RecordStore::join(commandFolder, MarketRecord::DescriptionName);
    if (system.statAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, described).ok())
        return described.modified;
    const std::optional<std::time_t> started = RecordTimeValue(description.time);
    if (!started)
        return std::nullopt;
    return static_cast<long long>(*started);
}

// A result file of the disk folder changed after the round ended, and not to
// the record's bytes, is no copy of it: a later round's or a student's, which
// the replay would replace.
void RefuseNewerResultFiles(FileSystem& system, const MarketRecord& record, const std::string& commandFolder,
                            const CommandDescription& description, FileLayer& disk)
{
    const std::optional<long long> ended = RoundEnd(system, commandFolder, description);
    if (!ended)
        return;
    for (int firm = 1; firm <= MaxFirms; ++firm) {
        const std::string path = disk.resolve(ResultFileName(firm)).value();
        FileStatus status;
        if (!system.statAt(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW, status).ok() || status.modified <= *ended + TimeSlack)
            continue;
        const std::string kept = record.fileBytes(commandFolder, firm, ResultFileName(firm).substr(2)).value_or("");
        if (!HoldsOtherBytesAt(system, AT_FDCWD, path, kept).value_or(false))
            continue;
        throw CommandFailure(Isolated(path) + " was changed after the round replayed (" +
                             LocalTimeText(static_cast<std::time_t>(*ended)) +
                             ") and holds other results: nothing was written; --force writes over it");
    }
}

} // namespace

ReplayOutcome ReplayRound(const std::string& commandFolder, const std::string& diskDirectory, FileSystem& system,
                          bool force)
{
    // The folder is the user's choice; below it the record is outside input.
    const MarketRecord record(system, commandFolder);
    const std::optional<CommandDescription> description = record.describe(commandFolder);
    if (!description || description->kind != CommandKind::Round)
        throw CommandFailure(Isolated(commandFolder) + " is not a recorded round");

    // The names as the file layer resolves them for this disk: a fixed
    // folder, which always resolves.
    FileLayer names(system, diskDirectory);
    if (!force)
        RefuseNewerResultFiles(system, record, commandFolder, *description, names);
    std::map<std::string, std::string> inputs;
    inputs[names.resolve(ParametersFileName).value()] = RecordedInput(record, commandFolder, "parameters");
    inputs[names.resolve(BalanceFileName).value()] = RecordedInput(record, commandFolder, BalanceFileName);

    InputOverlayFileSystem overlay(system, std::move(inputs));
    RecordingFileSystem recording(overlay);
    GameState state(recording, diskDirectory);
    // A replay writes to one fixed folder, so nothing ever waits for a disk
    // and every notice may pass unseen.
    SilentOperator op;
    ListedSeedRandom random(record.seeds(commandFolder));

    ReplayOutcome outcome;
    recording.startCapture();
    try {
        ReadStudentsDisks(state, op, random);
    } catch (const std::exception& failure) {
        outcome.failure = failure.what();
        state.abandonOpenFiles();
    }
    const std::vector<RecordedFile> written = FilesByFirm(recording.stopCapture());

    outcome.same = !outcome.failure;
    std::map<std::string, bool> keptWhole;
    for (const ListedFile& file : description->files)
        keptWhole[file.name] = file.complete;
    std::map<std::string, bool> compared;
    for (const RecordedFile& file : written) {
        if (!file.name.starts_with("resultfile"))
            continue;
        compared[file.name] = true;
        const std::optional<std::string> kept = record.fileBytes(commandFolder, file.firm, file.name);
        const bool same = kept && *kept == file.bytes && file.complete && keptWhole[file.name];
        outcome.same = outcome.same && same;
        if (same)
            outcome.comparisons.push_back(file.name + ": the same bytes as the record");
        else if (!kept)
            outcome.comparisons.push_back(file.name + ": not in the record");
        else if (!keptWhole[file.name])
            // A copy cut short by the recorded round's failure proves nothing.
            outcome.comparisons.push_back(file.name + ": the record holds only part of it");
        else
            outcome.comparisons.push_back(file.name + ": differs from the record");
    }
    for (const ListedFile& file : description->files) {
        if (!file.name.starts_with("resultfile") || !file.complete || compared.count(file.name) != 0)
            continue;
        outcome.same = false;
        outcome.comparisons.push_back(file.name + ": not written again");
    }
    return outcome;
}

/*
 * Describes what is in drive a: for display, and collects the disks that hold a firm's files. The
 * status lines are built afresh from the volumes or folders at each call and keep nothing between
 * calls. Text from outside, such as labels, folder names and market names, goes through InForm
 * with the caller's form before it enters a line. DisksInDrive instead returns the holdings
 * themselves, taking its folders from whichever drive the state uses.
 */
#include "game/drive_status.h"

#include <sys/stat.h>
#include <vector>

#include "game/disk_holding.h"
#include "game/file_names.h"
#include "game/files/file_system.h"
#include "game/files/removable_disks.h"
#include "game/files/retry_interrupted.h"
#include "game/files/volume_source.h"
#include "game/firm_file.h"
#include "game/folder_drive.h"
#include "game/removable_drive.h"
#include "game/state.h"

namespace {

// "firm4", "firm4 and firm7", "firm4, firm5 and firm7".
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes before a name, so the first has none and the last of several gets "
        // and "; an empty list gives an empty text.
        if (i > 0)
            text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

std::string DriveStatusLine(VolumeSource& volumes, FileSystem& files, const std::string& mediaFolder,
                            const std::optional<std::string>& fixedFolder, const OutsideForm& form)
{
    // A fixed folder settles the matter at once: the mounted volumes are not even asked for.
    if (fixedFolder)
        return "drive a: " + InForm(form, *fixedFolder) + ", " + FirmFileSummary(files, *fixedFolder, form);
    const std::vector<RemovableDisk> disks = RemovableDisks(volumes.mountedVolumes(), mediaFolder);
    if (disks.empty())
        return "drive a: no stick";
    if (disks.size() == 1)
        return "drive a: " + InForm(form, disks.front().label) + ", " +
               FirmFileSummary(files, disks.front().folder, form);
    std::string line = "drive a: " + std::to_string(disks.size()) + " sticks:";
    for (std::size_t i = 0; i < disks.size(); ++i)
        line += (i == 0 ? " " : ", ") + InForm(form, disks[i].label) + " (" +
                FirmFileSummary(files, disks[i].folder, form) + ")";
    return line;
}

std::string FolderDriveStatusLine(FileSystem& files, const FolderDrive& drive, const std::string& shownRoot,
                                  const OutsideForm& form)
{
    // The folder comes last: where the line is cut to fit, what the folders
    // hold stays in view.
    const std::string where = " (folders in " + InForm(form, shownRoot) + ")";
    const std::string first = InForm(form, drive.nameOf(1));
    // Each folder as a round finds it: below the shared folder, no link followed.
    const FirmFolder firstFolder = drive.openFolder(1);
    // A folder that could not be opened may come with a note saying what it is instead. This test
    // must precede the plain "missing" one, which would otherwise swallow the note.
    if (!firstFolder.folder && !firstFolder.note.empty())
        return "drive a: " + first + " is " + firstFolder.note + where;
    if (!firstFolder.folder)
        return "drive a: " + first + " missing" + where;
    // Read through the folder already open, so its name is not looked up a second time;
    // firstFolder must stay alive until this is done. Only the bytes are kept, so a failed read is
    // shown as no firm file as well.
    const std::optional<std::string> firmFile =
        ReadDiskFileAt(files, firstFolder.folder.fd(), FirmFileName.substr(2), MaxFirmFileBytes).bytes;
    if (!firmFile)
        return "drive a: " + first + " has no firm file" + where;
    const std::optional<FirmFileNames> names = ParseFirmFile(*firmFile);
    if (!names)
        return "drive a: " + first + " holds a firm file of no market" + where;
    // The number of firms is taken from this file, so it counts only if the file is really firm
    // 1's; otherwise the line names the firm found and stops.
    if (names->firm != 1)
        return "drive a: " + first + " holds firm " + std::to_string(names->firm) + " of " +
               InForm(form, names->market) + where;
    std::string text = "drive a: " + first;
    if (names->firmCount > 1)
        text += " to " + InForm(form, drive.nameOf(names->firmCount));
    text += " of " + InForm(form, names->market);
    std::vector<std::string> missing;
    // Firm 1's folder was opened above, so the search starts at 2, and with one firm it does
    // nothing. With four firms and the third folder gone the line says "firm1 to firm4 of Harbour;
    // firm3 missing", if the folders are so named. Only the folders are tried, not the firm files
    // in them, and one refused with a note is listed as missing too.
    for (int firm = 2; firm <= names->firmCount; ++firm) {
        if (!drive.openFolder(firm).folder)
            missing.push_back(InForm(form, drive.nameOf(firm)));
    }
    if (!missing.empty())
        text += "; " + Listed(missing) + " missing";
    return text + where;
}

std::vector<DiskHolding> DisksInDrive(const GameState& state, FileSystem& files)
{
    std::vector<std::string> folders;
    if (state.removableDrive != nullptr)
        folders = state.removableDrive->diskFolders();
    else if (state.folderDrive != nullptr && state.folderDrive->openFolder(1).folder)
        // Firm 1's folder, where it is one: a link in its place leads to
        // what no round would read.
        folders.push_back(state.folderDrive->folderOf(1));
    else
        folders.push_back(state.files.diskDirectory());
    std::vector<DiskHolding> disks;
    for (const std::string& folder : folders) {
        // Folders whose firm file names no firm drop out, so the result may be shorter than the
        // list of folders, or empty, and positions in the two need not match.
        if (std::optional<DiskHolding> disk = ReadDiskHolding(files, folder))
            disks.push_back(std::move(*disk));
    }
    return disks;
}

/*
 * Builds one line of text for drive a: from the firm-file summary of each disk folder, for mounted
 * sticks or for one given folder. Labels and folders pass through the form before they enter the
 * line.
 */
#include "game/drives/drive_status.h"

#include <vector>

#include "game/drives/disk_holding.h"
#include "game/files/removable_disks.h"
#include "game/files/volume_source.h"

std::string SticksStatusLine(VolumeSource& volumes, FileSystem& files, const std::string& mediaFolder,
                             const OutsideForm& form)
{
    const std::vector<RemovableDisk> disks = RemovableDisks(volumes.mountedVolumes(), mediaFolder);
    if (disks.empty())
        return "drive a: no stick";
    if (disks.size() == 1)
        return "drive a: " + InForm(form, disks.front().label) + ", " +
               FirmFileSummary(files, disks.front().folder, form);
    std::string line = "drive a: " + std::to_string(disks.size()) + " sticks:";
    // The first stick follows the colon after a space, later ones after a comma, as in "2 sticks:
    // A (...), B (...)".
    for (std::size_t i = 0; i < disks.size(); ++i)
        line += (i == 0 ? " " : ", ") + InForm(form, disks[i].label) + " (" +
                FirmFileSummary(files, disks[i].folder, form) + ")";
    return line;
}

std::string FixedFolderStatusLine(FileSystem& files, const std::string& folder, const OutsideForm& form)
{
    return "drive a: " + InForm(form, folder) + ", " + FirmFileSummary(files, folder, form);
}

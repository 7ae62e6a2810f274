#include "game/drive_status.h"

#include <vector>

#include "game/files/removable_disks.h"
#include "game/files/volume_source.h"
#include "game/firm_file.h"

namespace {

// Which firm the disk in the folder belongs to, as its firm file says.
std::string FirmOf(FileSystem& files, const std::string& folder)
{
    const std::optional<std::string> line = ReadFirmFileIn(files, folder);
    if (!line)
        return "no firm file";
    const std::optional<FirmFileNames> names = ParseFirmFile(*line);
    if (!names)
        return "a firm file of no market";
    return "firm " + std::to_string(names->firm) + " of " + names->market;
}

} // namespace

std::string DriveStatusLine(VolumeSource& volumes, FileSystem& files, const std::string& mediaFolder,
                            const std::optional<std::string>& fixedFolder)
{
    if (fixedFolder)
        return "drive a: " + *fixedFolder + ", " + FirmOf(files, *fixedFolder);
    const std::vector<RemovableDisk> disks = RemovableDisks(volumes.mountedVolumes(), mediaFolder);
    if (disks.empty())
        return "drive a: no stick";
    if (disks.size() == 1)
        return "drive a: " + disks.front().label + ", " + FirmOf(files, disks.front().folder);
    std::string line = "drive a: " + std::to_string(disks.size()) + " sticks:";
    for (std::size_t i = 0; i < disks.size(); ++i)
        line += (i == 0 ? " " : ", ") + disks[i].label + " (" + FirmOf(files, disks[i].folder) + ")";
    return line;
}

/*
 * Reads each folder the drive names, in the drive's order, and leaves out those for which
 * ReadDiskHolding gives nothing.
 */
#include "game/disks_in_drive.h"

#include <optional>
#include <string>

#include "game/drives/drive.h"
#include "game/state.h"

std::vector<DiskHolding> DisksInDrive(const GameState& state, FileSystem& files)
{
    std::vector<DiskHolding> disks;
    for (const std::string& folder : state.drive().diskFolders()) {
        if (std::optional<DiskHolding> disk = ReadDiskHolding(files, folder))
            disks.push_back(std::move(*disk));
    }
    return disks;
}

// The rules that single out the students' disks among the mounted volumes.
#include "game/files/removable_disks.h"

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace {

// Folders that only the system's own disks are mounted on. A disk that holds
// one of them is never a student's disk, even if it calls itself removable
// (a system started from a USB disk).
constexpr std::array<std::string_view, 7> SystemFolders = {"/", "/boot", "/boot/efi", "/efi", "/usr", "/var", "/home"};

bool IsSystemFolder(const std::string& folder)
{
    return std::find(SystemFolders.begin(), SystemFolders.end(), folder) != SystemFolders.end();
}

bool IsBelow(const std::string& folder, const std::string& parent)
{
    const std::string prefix = parent.back() == '/' ? parent : parent + "/";
    return folder.size() > prefix.size() && folder.compare(0, prefix.size(), prefix) == 0;
}

std::string LastPart(const std::string& folder)
{
    const std::size_t slash = folder.find_last_of('/');
    return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

bool IsStudentDisk(const MountedVolume& volume, const std::set<std::string>& systemDisks)
{
    if (volume.disk.empty() || systemDisks.count(volume.disk) != 0 || IsSystemFolder(volume.folder))
        return false;
    return volume.removableFlag || volume.bus == "usb" || volume.bus == "mmc";
}

} // namespace

std::vector<RemovableDisk> RemovableDisks(const std::vector<MountedVolume>& volumes, const std::string& mediaFolder)
{
    std::set<std::string> systemDisks;
    for (const MountedVolume& volume : volumes) {
        if (!volume.disk.empty() && IsSystemFolder(volume.folder))
            systemDisks.insert(volume.disk);
    }
    std::vector<RemovableDisk> disks;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const MountedVolume& volume = volumes[i];
        // A later mount on the same folder hides this one.
        const auto hiding = std::find_if(volumes.begin() + static_cast<std::ptrdiff_t>(i) + 1, volumes.end(),
                                         [&](const MountedVolume& later) { return later.folder == volume.folder; });
        if (hiding != volumes.end())
            continue;
        // A disk that cannot be written cannot take the result files.
        if (!volume.writable)
            continue;
        const bool counts =
            mediaFolder.empty() ? IsStudentDisk(volume, systemDisks) : IsBelow(volume.folder, mediaFolder);
        if (!counts)
            continue;
        disks.push_back({volume.key, volume.folder, volume.label.empty() ? LastPart(volume.folder) : volume.label});
    }
    return disks;
}

// Which mounted volumes are removable disks, the candidates for drive a:. It
// reads only the volume table it is given and looks at no disk's contents.
#pragma once

#include <string>
#include <vector>

#include "game/files/volume_source.h"

struct RemovableDisk {
    std::string key;    // the volume's key, see MountedVolume
    std::string folder; // where it is mounted
    std::string label;  // the volume label, or the folder's last part when it has none
};

// The removable disks among the volumes, in the order they were mounted.
// Without a media folder: writable volumes whose disk is removable or sits on
// the USB or MMC bus, never a disk that also holds one of the system's own
// folders. With one (absolute, links resolved): every writable volume mounted
// on a folder below it, whatever its device. Of several volumes mounted on one
// folder only the last counts: it hides the others.
std::vector<RemovableDisk> RemovableDisks(const std::vector<MountedVolume>& volumes, const std::string& mediaFolder);

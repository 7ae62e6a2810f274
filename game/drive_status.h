// What drive a: holds now, as one line for the main window: the --disk folder,
// or the sticks that are in, each with the firm its firm file names. It only
// looks: it waits for nothing, chooses nothing and writes nothing.
#pragma once

#include <optional>
#include <string>

class FileSystem;
class VolumeSource;

// "drive a: FIRM2, firm 2 of Seaside", "drive a: no stick", "drive a: 2 sticks:
// FIRM1 (firm 1 of Seaside), NEW (no firm file)", or with a fixed folder
// "drive a: /home/t/A, firm 1 of Seaside". mediaFolder: see RemovableDisks.
std::string DriveStatusLine(VolumeSource& volumes, FileSystem& files, const std::string& mediaFolder,
                            const std::optional<std::string>& fixedFolder);

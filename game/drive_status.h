// What drive a: holds now, as one line for the main window: the --disk folder,
// the sticks that are in, each with the firm its firm file names, or the
// firms' folders of --folders. It only looks: it waits for nothing, chooses
// nothing, makes no folder and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/disk_holding.h"

#include "game/outside_text.h"

class FileSystem;
class FolderDrive;
class VolumeSource;
struct GameState;

// "drive a: FIRM2, firm 2 of Seaside", "drive a: no stick", "drive a: 2 sticks:
// FIRM1 (firm 1 of Seaside), NEW (no firm file)", or with a fixed folder
// "drive a: /home/t/A, firm 1 of Seaside". mediaFolder: see RemovableDisks.
// Every label, market name and folder goes into the line in the form given.
std::string DriveStatusLine(VolumeSource& volumes, FileSystem& files, const std::string& mediaFolder,
                            const std::optional<std::string>& fixedFolder, const OutsideForm& form = {});

// "drive a: firm1 to firm10 of Seaside (folders in /srv/class)", with the
// firms whose folders are missing ("drive a: firm1 to firm10 of Seaside;
// firm4 and firm7 missing (folders in /srv/class)"), as firm 1's firm file
// counts them; or what is wrong with firm 1's folder: "drive a: firm1
// missing (...)", "... firm1 has no firm file ...", "... firm1 holds firm 3
// of Seaside ...". shownRoot: the folder of --folders as the operator sees it.
// Every folder name, market name and folder goes into the line in the form
// given.
std::string FolderDriveStatusLine(FileSystem& files, const FolderDrive& drive, const std::string& shownRoot,
                                  const OutsideForm& form = {});

// What the disks in drive a: hold now, each that names a firm: every stick
// that is in, firm 1's folder of --folders (which holds the parameters file),
// or the fixed folder; read through files, which need not be the game's.
std::vector<DiskHolding> DisksInDrive(const GameState& state, FileSystem& files);

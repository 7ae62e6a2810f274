// The lines that say what drive a: holds now, for the main window, of the
// kinds that need no drive to tell it: the sticks in the mount table, each
// with the firm its firm file names, and one fixed folder. A drive gives its
// line through Drive::statusLine; a folder per firm has its own beside
// FolderDrive. They only look: they wait for nothing, choose nothing, make no
// folder and write nothing.
#pragma once

#include <string>

#include "game/outside_text.h"

class FileSystem;
class VolumeSource;

// "drive a: FIRM2, firm 2 of Seaside", "drive a: no stick" or "drive a: 2
// sticks: FIRM1 (firm 1 of Seaside), NEW (no firm file)". mediaFolder: see
// RemovableDisks. Every label and market name goes into the line in the form
// given.
std::string SticksStatusLine(VolumeSource& volumes, FileSystem& files, const std::string& mediaFolder,
                             const OutsideForm& form = {});

// "drive a: /home/t/A, firm 1 of Seaside": the folder and what its firm file
// names, the folder and the market name in the form given.
std::string FixedFolderStatusLine(FileSystem& files, const std::string& folder, const OutsideForm& form = {});

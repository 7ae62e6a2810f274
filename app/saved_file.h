// Writes a file the user asked for (a saved chart) through the FileSystem
// seam, whole or not at all: the bytes go to a hidden file beside it that
// replaces it once complete, as every file of the program is written. It
// chooses no name and shows nothing; the window says where it went.
#pragma once

#include <optional>
#include <string>

class FileSystem;

// Nothing when the file at path holds the bytes; otherwise why not, as the
// system words it ("No such file or directory") or "Not a regular file".
std::optional<std::string> SaveWholeFile(FileSystem& system, const std::string& path, const std::string& bytes);

// A file the results are exported to, at a path the instructor chose, written
// whole through the FileSystem seam: under a fresh name beside it, renamed
// over it only once complete, so that a failure leaves the old file as it was.
// Also the lines that say where it went. It knows nothing of what it holds.
#pragma once

#include <optional>
#include <string>

class FileSystem;

// Writes the bytes to the file at path, made or replaced; nothing when that
// went well, else why not, as the system says it ("Permission denied") or
// "Not a regular file" for a FIFO, a device or a socket there. A path that
// ends in "/" names a folder, and a folder at or below recordRoot (by what the
// links on the way lead to) belongs to the instructor's record: neither is
// written.
std::optional<std::string> WriteExportFile(FileSystem& system, const std::string& path, const std::string& bytes,
                                           const std::string& recordRoot);

// "Saved seaside-round-2.csv in /home/t/results." for an absolute path.
std::string SavedLine(const std::string& path);
// "Could not save seaside-round-2.csv in /home/t/results: Permission denied."
// A path that ends in "/" is named by its last name all the same.
std::string NotSavedLine(const std::string& path, const std::string& why);

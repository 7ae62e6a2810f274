// What a disk holds, as far as it tells which market and firm it belongs to:
// its firm file, that firm's result file and its parameters file, read as
// outside input (regular files only, without waiting, a size bounded) and
// described in words for the questions and the choice of a disk. It writes
// nothing and chooses nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/files/read_limit.h"
#include "game/firm_file.h"
#include "game/outside_text.h"

class FileLayer;
class FileSystem;

// How much of each file is read: a firm file and a parameters file to the
// bound of the game's small files, as a round reads them; a result file to
// MaxResultFileBytes (see game/files/read_limit.h).
inline constexpr std::size_t MaxFirmFileBytes = MaxGameFileBytes;
inline constexpr std::size_t MaxParametersBytes = MaxGameFileBytes;

// A file of a disk as read: its bytes where it is a regular file of at most
// the limit; error: the errno of the call that failed (a missing file is no
// failure), which on a shared folder means the folder is gone.
struct DiskFileRead {
    std::optional<std::string> bytes;
    int error = 0;
};

// Reads the file at path, opened without following a link at its name and
// without waiting, and looked at once open, so that a link, a FIFO or a
// device put in its place is passed over as no file and cannot hold the
// program up.
DiskFileRead ReadDiskFile(FileSystem& files, const std::string& path, std::size_t limit);
// The same for a file named as a DiskFile names it (see OpenIn): by name
// below an open folder, or by its whole path with AT_FDCWD.
DiskFileRead ReadDiskFileAt(FileSystem& files, int directory, const std::string& name, std::size_t limit);

// The firm file on drive a:, found as a file statement finds it (below the
// folder drive a:'s locator opened, if it did): its bytes, where it is one,
// and its path. A disk that is not there, and a call that failed on the way
// (the folder's close included), are left pending in the layer for CheckIo.
struct DiskFirmFile {
    std::optional<std::string> bytes;
    std::string path;
};
DiskFirmFile ReadDiskFirmFile(FileLayer& layer);

// The path of one of the game's disk files ("a:firmfile") in a disk's folder.
std::string DiskFilePath(const std::string& folder, const std::string& gameName);

// The bytes of the firm file in a disk's folder; nothing where there is none,
// where it is no regular file (a FIFO or a device must not hold the program
// up), where it cannot be read or where it is far longer than a firm file.
std::optional<std::string> ReadFirmFileIn(FileSystem& files, const std::string& folder);

struct DiskHolding {
    std::string folder;
    // The firm its firm file names.
    FirmFileNames names;
    // The bytes of that firm's result file, where it has a whole one.
    std::optional<std::string> resultFile;

    bool operator==(const DiskHolding&) const = default;
};

// What the disk in the folder holds, where its firm file names a firm; what
// cannot be read counts as not there.
std::optional<DiskHolding> ReadDiskHolding(FileSystem& files, const std::string& folder);

// The market a parameters file names: its first line and its number of firms.
struct ParametersNames {
    std::string market;
    std::int32_t firmCount = 0;
};
// A parameters file's bytes read back, where they are one: a line, CR LF, a
// number and CR LF, and nothing after them.
std::optional<ParametersNames> ParseParameters(const std::string& bytes);

// "firm 3 of Harbour", "no firm file" or "a firm file of no market": what the
// disk in the folder holds, as the choice of a disk and the drive's line say,
// the market's name in the form given.
std::string FirmFileSummary(FileSystem& files, const std::string& folder, const OutsideForm& form = {});

// The firm file's one line read back: which market, how many firms and which
// firm a disk belongs to. Writing it stays with the initialization; this only
// reads it from a disk and takes the line apart, for the checks that the
// right disk is in drive a: and for saying which disk is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class FileLayer;
class FileSystem;

struct FirmFileNames {
    std::string market;
    std::int32_t firmCount = 0;
    std::int32_t firm = 0;

    bool operator==(const FirmFileNames&) const = default;
};

// The line holds the market name, the number of firms and the firm's number
// with nothing between them. With 1 <= firm <= number of firms <= 10 and no
// leading zeros, at most one split fits; nothing when none does.
std::optional<FirmFileNames> ParseFirmFile(const std::string& text);

// A firm file as read: its bytes, where there is one that is a regular file
// (a FIFO or a device must not hold the program up) no longer than a firm
// file can be; error: the errno of the call that failed, 0 where there is
// simply no firm file.
struct FirmFileRead {
    std::optional<std::string> bytes;
    int error = 0;
};

// Reads the firm file named as a DiskFile names it (see OpenIn): by name
// below an open folder, or by its whole path with AT_FDCWD.
FirmFileRead ReadFirmFileAt(FileSystem& files, int directory, const std::string& name);

// The firm file on drive a:, found as a file statement finds it (below the
// folder drive a:'s locator opened, if it did): its bytes, where it is one,
// and its path. A disk that is not there, and a call that failed on the way,
// are left pending in the layer, for CheckIo to raise.
struct DiskFirmFile {
    std::optional<std::string> bytes;
    std::string path;
};
DiskFirmFile ReadDiskFirmFile(FileLayer& layer);

// The bytes of the firm file in a disk's folder; nothing where there is none,
// where it is no regular file, where it cannot be read or where it is far
// longer than a firm file.
std::optional<std::string> ReadFirmFileIn(FileSystem& files, const std::string& folder);

// The firm file's one line read back: which market, how many firms and which
// firm a disk belongs to. Writing it stays with the initialization; this only
// reads it from a disk and takes the line apart, for the checks that the
// right disk is in drive a: and for saying which disk is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// The bytes of the firm file in a disk's folder; nothing where there is none,
// where it is no regular file (a FIFO or a device must not hold the program
// up), where it cannot be read or where it is far longer than a firm file.
std::optional<std::string> ReadFirmFileIn(FileSystem& files, const std::string& folder);

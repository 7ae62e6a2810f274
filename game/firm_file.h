// The firm file's one line taken apart: which market, how many firms and which
// firm a disk belongs to. Writing it stays with the initialization, reading it
// off a disk with what a disk holds (disk_holding.h); this only parses the
// line, for the checks that the right disk is in drive a: and for saying
// which disk is in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

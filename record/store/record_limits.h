// How much the instructor's record reads and keeps: every file it reads is
// outside input and is refused beyond the size the program itself would ever
// write there, and every name it keeps is cut to a bounded length. It reads
// and writes nothing itself.
#pragma once

#include <cstddef>

#include "game/files/read_limit.h"

namespace RecordLimit {
// A name kept in market.txt or command.txt, in bytes.
inline constexpr std::size_t NameBytes = 255;
// An error text kept in command.txt, in bytes.
inline constexpr std::size_t ErrorBytes = 1024;
// market.txt: the name's line, the time's and the sequence's.
inline constexpr std::size_t MarketFileBytes = 1024;
// command.txt: its lines about the command and one line per file kept.
inline constexpr std::size_t DescriptionBytes = 16 * 1024;
// seeds.txt: a seed per firm and one for the demand, each at most 20 digits.
inline constexpr std::size_t SeedsBytes = 4 * 1024;
// A copy of a file of the disks or of the balance file: no more than the
// game reads of the largest of them, a result file.
inline constexpr std::size_t CopyBytes = MaxResultFileBytes;
// figures.csv: a header and a row for each of ten firms, under 3 KiB.
inline constexpr std::size_t FiguresBytes = 64 * 1024;
} // namespace RecordLimit

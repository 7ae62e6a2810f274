// How much of a file of the game is read: each is one the program writes
// itself, so one far longer than the program ever makes it is no file of the
// game and is not read on. Only the limits; the readers say what a file past
// one means. The record keeps copies of these files to the same bounds.
#pragma once

#include <cstddef>

// The parameters file (a market name of at most 255 bytes and a number), the
// balance file (eight amounts) and a firm file (one short line): each well
// under this.
inline constexpr std::size_t MaxGameFileBytes = 1024;
// A result file: a few kilobytes, about 5 KiB for ten firms.
inline constexpr std::size_t MaxResultFileBytes = 64 * 1024;

// Whether a file already holds the bytes about to be written over it, so that
// a caller can spare the operator a question (or keep a file that would be
// lost). It reads only regular files, never more than one byte past the
// bytes compared, and writes nothing.
#pragma once

#include <optional>
#include <string>

#include "game/files/file_system.h"

// For the file named as a DiskFile names it (see OpenIn): true where it is a
// regular file that holds other bytes or cannot be read, false where it holds
// exactly these; nothing where there is no regular file of that name (none at
// all, a FIFO, a socket, a device, a folder).
std::optional<bool> HoldsOtherBytesAt(FileSystem& system, int directory, const std::string& name,
                                      const std::string& bytes);

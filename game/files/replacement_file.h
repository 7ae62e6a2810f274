// A file written anew goes to its replacement (ReplacementPath), synced and
// renamed over it only when whole: a failure or a kill leaves the old file or
// the new one, and at most the replacement, which the next write removes. Paths
// and errnos only: buffer, names and texts are TextFileHandle's.
#pragma once

#include <string>

#include "game/files/file_system.h"

// What StartReplacement gave: the replacement, open for writing, or why there
// is none.
struct ReplacementStart {
    int fd = -1;
    int error = 0;           // the errno of the call that failed
    bool notRegular = false; // the file to be replaced is a FIFO, a device or a socket

    bool ok() const { return fd >= 0; }
};

// Looks at the file at path as an open for writing would, without creating
// it, so that it fails as that open fails and refuses anything but a regular
// file; removes a replacement an earlier run left behind; and creates the
// replacement afresh with the permission bits of the file it replaces (0644
// for a new file, the umask applying to both). A link or a file planted at the
// replacement's name is removed, never followed.
ReplacementStart StartReplacement(FileSystem& system, const std::string& path);

// What FinishReplacement gave: error is the first failure up to and including
// the rename, after which the old file is still in place; directoryError is
// the failure to sync the folder after the rename, when the new file is in
// place but its name may not yet be on the disk.
struct ReplacementEnd {
    int error = 0;
    int directoryError = 0;
};

// Ends the replacement fd of path once the caller has written its last bytes
// (earlierError: the errno of a write that lost bytes of it, or 0): syncs and
// closes it, renames it over path and syncs the folder. Any failure before the
// rename, or the rename's own, removes the replacement.
ReplacementEnd FinishReplacement(FileSystem& system, int fd, const std::string& path, int earlierError);

// Gives up the replacement fd of path: closes and removes it, all errors
// ignored. The old file stays as it was.
void DiscardReplacement(FileSystem& system, int fd, const std::string& path);

// Syncs a folder so that a name just made or changed in it is on the disk
// too: 0, or the errno of the first call that failed. A file system that
// cannot sync a folder (EINVAL) has nothing to wait for, so that is no failure.
int SyncDirectory(FileSystem& system, const std::string& directory);

// A file written anew goes to its replacement (ReplacementPath), synced and
// renamed over it only when whole: a failure or a kill leaves the old file or
// the new one, and at most the replacement, which the next write removes.
// Each file is named by a folder's descriptor and a name below it, or by
// AT_FDCWD and its whole path. Errnos only: buffer and texts are the callers'.
#pragma once

#include <string>

#include "game/files/file_system.h"

// What StartReplacement gave: the replacement, open for writing, or why there
// is none.
struct ReplacementStart {
    int fd = -1;
    int error = 0; // the errno of the call that failed; EISDIR for a folder at the name
    // A FIFO, a device or a socket stands at the file's name and is to stay
    // (SpecialFiles::Refused).
    bool notRegular = false;
    // A folder that is not empty stands at the replacement's name; error is
    // then the errno that refused to remove it.
    bool folderInTheWay = false;

    bool ok() const { return fd >= 0; }
};

// What becomes of a FIFO, a socket or a device at the file's name: replaced
// by the new file, unopened, as the game's files on the students' disks are
// (whatever a student put there); or refused, for a file the operator named,
// who may mean it. A link at the name is replaced either way, never followed.
enum class SpecialFiles { Replaced, Refused };

// Looks at the entry at the file's name without following a link there: a
// regular file is opened for writing without creating it, so that a
// write-protected one fails as writing it would; anything else but a folder
// is never opened and is replaced by the rename (see SpecialFiles). Then
// removes whatever an earlier run or anyone else left at the replacement's
// name (a file, a link, a FIFO, a socket, an empty folder), and creates the
// replacement afresh with the permission bits of the regular file it
// replaces (0644 for anything else, the umask applying to both). A link at
// the replacement's name is removed, never followed; a folder that is not
// empty stays.
ReplacementStart StartReplacement(FileSystem& system, int directory, const std::string& name,
                                  SpecialFiles special = SpecialFiles::Replaced);

// What FinishReplacement gave: error is the first failure up to and including
// the rename, after which the old file is still in place; directoryError is
// the failure to sync the folder after the rename, when the new file is in
// place but its name may not yet be on the disk.
struct ReplacementEnd {
    int error = 0;
    int directoryError = 0;
};

// Ends the replacement fd of the file once the caller has written its last
// bytes (earlierError: the errno of a write that lost bytes of it, or 0):
// syncs and closes it, renames it over the file and syncs the folder. Any
// failure before the rename, or the rename's own, removes the replacement.
ReplacementEnd FinishReplacement(FileSystem& system, int fd, int directory, const std::string& name, int earlierError);

// Gives up the replacement fd of the file: closes and removes it, all errors
// ignored. The old file stays as it was.
void DiscardReplacement(FileSystem& system, int fd, int directory, const std::string& name);

// Syncs a folder so that a name just made or changed in it is on the disk
// too: 0, or the errno of the first call that failed. A file system that
// cannot sync a folder (EINVAL) has nothing to wait for, so that is no failure.
int SyncDirectory(FileSystem& system, const std::string& directory);
// The same for the folder of that name below an open folder ("." for the open
// folder itself), named as a DiskFile names a file (see OpenIn).
int SyncDirectoryAt(FileSystem& system, int directory, const std::string& name);
// The same for a folder that is open already.
int SyncOpenDirectory(FileSystem& system, int fd);

// Removes whatever stands at a name that only the program writes (a
// replacement's): a file, a link (never followed), a FIFO, a socket, or an
// empty folder. 0 when it is gone or was never there, else the errno of the
// removal that failed (ENOTEMPTY for a folder that holds anything).
int RemoveLeftover(FileSystem& system, int directory, const std::string& name);

// The replacement of a file, call by call. Every call goes through the seam,
// and every failure that could leave something wrong behind is returned, so
// that the command ends with it; the clean-up after a failure is quiet, as the
// first failure is the one that tells the operator what happened.
#include "game/files/replacement_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/files/file_layer.h"
#include "game/files/replacement_path.h"
#include "game/files/retry_interrupted.h"

namespace {

constexpr unsigned NewFileMode = 0644;

// O_NONBLOCK so that a FIFO without a reader cannot hold an open for ever;
// O_NOCTTY so that a terminal named here never becomes the process's
// controlling terminal. Neither changes anything for a regular file.
constexpr int QuietOpen = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// fsync says EINVAL for a file that does not support synchronization: there
// is nothing to wait for, so that is no failure.
bool SyncUnsupported(int error)
{
    return error == EINVAL;
}

// Syncs the folder of a file: the open folder itself, or the folder of a
// whole path.
int SyncFolderOf(FileSystem& system, int directory, const std::string& name)
{
    if (directory == AT_FDCWD)
        return SyncDirectory(system, FileLayer::containingDirectory(name));
    return SyncOpenDirectory(system, directory);
}

ReplacementStart Failed(int error)
{
    ReplacementStart start;
    start.error = error;
    return start;
}

ReplacementStart NotRegular()
{
    ReplacementStart start;
    start.notRegular = true;
    return start;
}

} // namespace

int SyncDirectory(FileSystem& system, const std::string& directory)
{
    return SyncDirectoryAt(system, AT_FDCWD, directory);
}

int SyncDirectoryAt(FileSystem& system, int directory, const std::string& name)
{
    SysResult opened = RetryInterrupted(
        [&] { return OpenIn(system, directory, name, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC); });
    if (!opened.ok())
        return opened.error;
    int fd = static_cast<int>(opened.value);
    const int synced = SyncOpenDirectory(system, fd);
    int closeError = CloseOnce(system, fd);
    return synced != 0 ? synced : closeError;
}

int SyncOpenDirectory(FileSystem& system, int fd)
{
    SysResult synced = RetryInterrupted([&] { return system.sync(fd); });
    if (!synced.ok() && !SyncUnsupported(synced.error))
        return synced.error;
    return 0;
}

int RemoveLeftover(FileSystem& system, int directory, const std::string& name)
{
    SysResult removed = RetryInterrupted([&] { return system.unlinkAt(directory, name, 0); });
    if (removed.ok() || removed.error == ENOENT)
        return 0;
    // Linux says EISDIR for a folder (POSIX allows EPERM); an empty one is
    // removed as a folder, one that holds anything stays.
    if (removed.error != EISDIR && removed.error != EPERM)
        return removed.error;
    removed = RetryInterrupted([&] { return system.unlinkAt(directory, name, AT_REMOVEDIR); });
    if (removed.ok() || removed.error == ENOENT)
        return 0;
    if (removed.error == EEXIST)
        return ENOTEMPTY;
    // EPERM from unlink with no folder there is the refusal to unlink.
    if (removed.error == ENOTDIR)
        return EPERM;
    return removed.error;
}

ReplacementStart StartReplacement(FileSystem& system, int directory, const std::string& name)
{
    // The look at the file opens it for writing but without O_CREAT, so that
    // it fails exactly as writing it would (a directory, a write-protected
    // file, a missing folder) and creates nothing. It goes through openAt:
    // it writes no byte, and a seam that follows the files opened for writing
    // follows only those it creates, the replacement, which receives the bytes.
    unsigned mode = NewFileMode;
    SysResult looked = RetryInterrupted([&] { return system.openAt(directory, name, O_WRONLY | QuietOpen, 0); });
    // ENXIO from an open means a FIFO opened for writing with no reader, a
    // device that is not there, or a socket: never a regular file.
    if (!looked.ok() && looked.error == ENXIO)
        return NotRegular();
    if (!looked.ok() && looked.error != ENOENT)
        return Failed(looked.error);
    if (looked.ok()) {
        const int fd = static_cast<int>(looked.value);
        SysResult status = RetryInterrupted([&] { return system.fstat(fd); });
        const int closeError = CloseOnce(system, fd);
        if (!status.ok())
            return Failed(status.error);
        if (!S_ISREG(static_cast<mode_t>(status.value)))
            return NotRegular();
        if (closeError != 0)
            return Failed(closeError);
        mode = static_cast<unsigned>(status.value) & 0777;
    }

    // Whatever a run that was killed left at the replacement's name, or
    // anyone planted there, goes first; O_EXCL and O_NOFOLLOW then make sure
    // that what is written to is a new file of this run, not whatever a link
    // at that name points to.
    const std::string replacement = ReplacementPath(name);
    if (int error = RemoveLeftover(system, directory, replacement)) {
        ReplacementStart start = Failed(error);
        start.folderInTheWay = error == ENOTEMPTY;
        return start;
    }
    SysResult created = RetryInterrupted([&] {
        return OpenIn(system, directory, replacement, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | QuietOpen, mode);
    });
    if (!created.ok())
        return Failed(created.error);
    ReplacementStart start;
    start.fd = static_cast<int>(created.value);
    return start;
}

ReplacementEnd FinishReplacement(FileSystem& system, int fd, int directory, const std::string& name, int earlierError)
{
    // The first failure is the one reported: it is the cause, what follows is
    // its consequence. A replacement that lost bytes is never synced, as it
    // is never put in place.
    ReplacementEnd end;
    end.error = earlierError;
    if (end.error == 0) {
        SysResult synced = RetryInterrupted([&] { return system.sync(fd); });
        if (!synced.ok() && !SyncUnsupported(synced.error))
            end.error = synced.error;
    }
    const int closeError = CloseOnce(system, fd);
    if (end.error == 0)
        end.error = closeError;
    const std::string replacement = ReplacementPath(name);
    if (end.error != 0) {
        RemoveLeftover(system, directory, replacement);
        return end;
    }
    SysResult renamed = RetryInterrupted([&] { return system.renameAt(directory, replacement, directory, name); });
    if (!renamed.ok()) {
        end.error = renamed.error;
        RemoveLeftover(system, directory, replacement);
        return end;
    }
    // The new name is on the disk only once its folder is synced, before the
    // next notice invites the operator to pull the disk.
    end.directoryError = SyncFolderOf(system, directory, name);
    return end;
}

void DiscardReplacement(FileSystem& system, int fd, int directory, const std::string& name)
{
    CloseOnce(system, fd);
    RemoveLeftover(system, directory, ReplacementPath(name));
}

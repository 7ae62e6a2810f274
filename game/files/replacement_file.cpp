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

// What the look at the file to be replaced found: the permission bits the
// replacement takes, or why it cannot be replaced.
struct FileLook {
    unsigned mode = NewFileMode;
    int error = 0;
    bool notRegular = false; // a FIFO, a socket or a device that is to stay
};

// Looks at the entry at the name itself, never at what a link there leads
// to. A regular file is opened for writing, without O_CREAT and without
// following a link, so that it fails exactly as writing it would (a
// write-protected file) and creates nothing; it goes through openAt, which
// writes no byte, and a seam that follows the files opened for writing
// follows only those it creates, the replacement, which receives the bytes.
// A link, a FIFO, a socket or a device is never opened: the rename puts the
// new file in place of the entry, so nothing it leads to is touched, and the
// new file takes the mode of a new one (where special is Refused, only a link
// is so replaced). A folder cannot be replaced: EISDIR, as writing says.
FileLook LookAtFile(FileSystem& system, int directory, const std::string& name, SpecialFiles special)
{
    FileLook look;
    FileStatus entry;
    SysResult looked = RetryInterrupted([&] { return system.statAt(directory, name, AT_SYMLINK_NOFOLLOW, entry); });
    if (!looked.ok()) {
        // ENOENT: no file yet, or no folder for it, which the replacement's
        // create then finds as writing would.
        look.error = looked.error == ENOENT ? 0 : looked.error;
        return look;
    }
    const auto type = static_cast<mode_t>(entry.mode);
    if (S_ISDIR(type)) {
        look.error = EISDIR;
        return look;
    }
    if (!S_ISREG(type)) {
        look.notRegular = special == SpecialFiles::Refused && !S_ISLNK(type);
        return look;
    }
    looked = RetryInterrupted([&] { return system.openAt(directory, name, O_WRONLY | O_NOFOLLOW | QuietOpen, 0); });
    // The regular file was taken away since: whatever stands there now is
    // replaced as it is, unopened (ELOOP: a link; ENXIO: a FIFO without a
    // reader, a socket), or refused as one found at the look would be.
    if (!looked.ok() && (looked.error == ENOENT || looked.error == ELOOP))
        return look;
    if (!looked.ok() && looked.error == ENXIO) {
        look.notRegular = special == SpecialFiles::Refused;
        return look;
    }
    if (!looked.ok()) {
        look.error = looked.error;
        return look;
    }
    const int fd = static_cast<int>(looked.value);
    SysResult status = RetryInterrupted([&] { return system.fstat(fd); });
    const int closeError = CloseOnce(system, fd);
    if (!status.ok()) {
        look.error = status.error;
        return look;
    }
    if (closeError != 0) {
        look.error = closeError;
        return look;
    }
    // A FIFO that has a reader opens without blocking; nothing was written
    // to it, and it is replaced, or refused, as an unopened one is.
    if (S_ISREG(static_cast<mode_t>(status.value)))
        look.mode = static_cast<unsigned>(status.value) & 0777;
    else
        look.notRegular = special == SpecialFiles::Refused;
    return look;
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

ReplacementStart StartReplacement(FileSystem& system, int directory, const std::string& name, SpecialFiles special)
{
    const FileLook look = LookAtFile(system, directory, name, special);
    if (look.error != 0 || look.notRegular) {
        ReplacementStart start = Failed(look.error);
        start.notRegular = look.notRegular;
        return start;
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
        return OpenIn(system, directory, replacement, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | QuietOpen, look.mode);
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

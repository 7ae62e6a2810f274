// Each call is the POSIX call of the same name; a failure returns errno and
// value -1. Retrying and the mapping to the operator's texts happen above.
#include "game/files/posix_file_system.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Must wrap the system call directly, since any call in between could change errno. errno is read
// only on failure, as a successful call need not reset it.
SysResult FromReturn(long value)
{
    if (value < 0)
        return {-1, errno};
    return {value, 0};
}

} // namespace

SysResult PosixFileSystem::open(const std::string& path, int flags, unsigned mode)
{
    // The mode matters only when the flags let the call create a file, and the process umask is
    // taken off it.
    return FromReturn(::open(path.c_str(), flags, static_cast<mode_t>(mode)));
}

SysResult PosixFileSystem::read(int fd, char* buffer, std::size_t size)
{
    return FromReturn(::read(fd, buffer, size));
}

SysResult PosixFileSystem::write(int fd, const char* data, std::size_t size)
{
    return FromReturn(::write(fd, data, size));
}

SysResult PosixFileSystem::sync(int fd)
{
    return FromReturn(::fsync(fd));
}

SysResult PosixFileSystem::close(int fd)
{
    // Linux gives the descriptor up even when close reports an error such as EINTR, so the caller
    // must not close the same number again.
    return FromReturn(::close(fd));
}

SysResult PosixFileSystem::stat(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) < 0)
        return {-1, errno};
    // The call itself returns just 0, so the mode is put into the value here instead of going
    // through FromReturn.
    return {static_cast<long>(info.st_mode), 0};
}

SysResult PosixFileSystem::fstat(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) < 0)
        return {-1, errno};
    return {static_cast<long>(info.st_mode), 0};
}

SysResult PosixFileSystem::truncate(int fd)
{
    // Only the length changes; the descriptor's position stays where it was.
    return FromReturn(::ftruncate(fd, 0));
}

SysResult PosixFileSystem::openAt(int directory, const std::string& name, int flags, unsigned mode)
{
    return FromReturn(::openat(directory, name.c_str(), flags, static_cast<mode_t>(mode)));
}

SysResult PosixFileSystem::makeDirectoryAt(int directory, const std::string& name, unsigned mode)
{
    return FromReturn(::mkdirat(directory, name.c_str(), static_cast<mode_t>(mode)));
}

SysResult PosixFileSystem::renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to)
{
    // An existing target is replaced in one step, so other processes find either the old file or
    // the new one under that name.
    return FromReturn(::renameat(fromDirectory, from.c_str(), toDirectory, to.c_str()));
}

SysResult PosixFileSystem::unlinkAt(int directory, const std::string& name, int flags)
{
    return FromReturn(::unlinkat(directory, name.c_str(), flags));
}

SysResult PosixFileSystem::listDirectory(int directory, std::vector<std::string>& names)
{
    // fdopendir takes the descriptor over, so it gets a copy; the copy shares
    // the read position, which is set back to the start first.
    const int copy = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return {-1, errno};
    DIR* folder = ::fdopendir(copy);
    if (folder == nullptr) {
        // Saved first because close may overwrite errno. The copy still has to be closed by hand
        // here; once fdopendir succeeds, closedir does it.
        const int error = errno;
        ::close(copy);
        return {-1, error};
    }
    ::rewinddir(folder);
    names.clear();
    for (;;) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared on every round because adding a name may have changed it.
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr)
            break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    const int error = errno;
    ::closedir(folder);
    // On failure names may already hold part of the listing.
    if (error != 0)
        return {-1, error};
    return {static_cast<long>(names.size()), 0};
}

SysResult PosixFileSystem::syncFileSystem(int fd)
{
    // Writes out the whole file system that holds fd, not just that one file.
    return FromReturn(::syncfs(fd));
}

SysResult PosixFileSystem::statAt(int directory, const std::string& name, int flags, FileStatus& status)
{
    struct stat info {};
    if (::fstatat(directory, name.c_str(), &info, flags) < 0)
        return {-1, errno};
    status.mode = static_cast<unsigned>(info.st_mode);
    // Whole seconds only; the nanoseconds are dropped.
    status.modified = static_cast<long long>(info.st_mtim.tv_sec);
    // An inode number is unique only within its device, so both are needed to tell whether two
    // names are one file.
    status.device = static_cast<unsigned long long>(info.st_dev);
    status.inode = static_cast<unsigned long long>(info.st_ino);
    status.owner = static_cast<unsigned>(info.st_uid);
    return {0, 0};
}

SysResult PosixFileSystem::lock(int fd)
{
    // With LOCK_NB a lock held elsewhere gives EWOULDBLOCK at once. The lock belongs to the open
    // file, so duplicates of the descriptor share it.
    return FromReturn(::flock(fd, LOCK_EX | LOCK_NB));
}

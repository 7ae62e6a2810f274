/*
 * Keeps folders and files in memory and answers file system calls as a POSIX system would, with a
 * value or an errno code. Paths are plain keys, compared as spelled. open() hands out a number for
 * a descriptor that holds a path, an offset and its mode but no bytes; the calls that read or
 * change contents look the file up by that path each time. Changes made through one descriptor, or
 * by setFile(), thus show at once through the others.
 */
#include "record/memory_disk_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The folder of a flat path: "." for a bare name.
std::string ParentOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A slash in first place is the root itself; cutting there would leave an empty path. So /x
    // gives /, and a/b/c gives a/b.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The flags that change nothing for a file kept in memory.
constexpr int QuietFlags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW;

SysResult Failure(int error)
{
    return SysResult{-1, error};
}

} // namespace

MemoryDiskFileSystem::MemoryDiskFileSystem(const std::vector<std::string>& folders)
    : folders_(folders.begin(), folders.end())
{
    // ParentOf gives this folder for a bare name, so without it such files could not be opened or
    // made.
    folders_.insert(".");
}

void MemoryDiskFileSystem::setFile(const std::string& path, std::string bytes)
{
    // Replaces the contents without asking for the parent folder, but open() does ask, and a file
    // set under an unlisted folder gives ENOENT there.
    files_[path] = std::move(bytes);
}

std::optional<std::string> MemoryDiskFileSystem::file(const std::string& path) const
{
    const auto found = files_.find(path);
    if (found == files_.end())
        return std::nullopt;
    return found->second;
}

bool MemoryDiskFileSystem::parentExists(const std::string& path) const
{
    return folders_.count(ParentOf(path)) != 0;
}

SysResult MemoryDiskFileSystem::open(const std::string& path, int flags, unsigned)
{
    // The second test lets a listed folder be opened even where its own parent is not listed.
    if (!parentExists(path) && folders_.count(path) == 0)
        return Failure(ENOENT);
    const int plain = flags & ~QuietFlags;
    const bool isFolder = folders_.count(path) != 0;
    const bool isFile = files_.count(path) != 0;
    Descriptor descriptor;
    descriptor.path = path;
    // The access mode is a field, not a set of separate bits, so it is masked out and compared as
    // a whole.
    if ((plain & O_ACCMODE) == O_RDONLY) {
        if ((plain & O_DIRECTORY) != 0 && !isFolder)
            return Failure(isFile ? ENOTDIR : ENOENT);
        if (!isFolder && !isFile)
            return Failure(ENOENT);
        descriptor.folder = isFolder;
    } else if ((plain & O_ACCMODE) == O_WRONLY && (plain & ~(O_ACCMODE | O_CREAT | O_TRUNC | O_EXCL)) == 0) {
        if (isFolder)
            return Failure(EISDIR);
        if (isFile && (plain & O_EXCL) != 0)
            return Failure(EEXIST);
        if (!isFile && (plain & O_CREAT) == 0)
            return Failure(ENOENT);
        // The index makes the file if it is new. An existing one opened without O_TRUNC keeps its
        // bytes, and writing starts over them at offset 0.
        if (!isFile || (plain & O_TRUNC) != 0)
            files_[path].clear();
        descriptor.writable = true;
    } else {
        // Opening for reading and writing at once, or for writing with a flag such as O_APPEND, is
        // refused here instead of the flag being passed over.
        return Failure(EINVAL);
    }
    // Numbers go up and close() does not hand them back, so a closed descriptor gives EBADF
    // instead of reaching a file opened later.
    const int fd = nextDescriptor_++;
    open_[fd] = descriptor;
    return SysResult{fd, 0};
}

SysResult MemoryDiskFileSystem::read(int fd, char* buffer, std::size_t size)
{
    const auto found = open_.find(fd);
    if (found == open_.end() || found->second.writable)
        return Failure(EBADF);
    Descriptor& descriptor = found->second;
    if (descriptor.folder)
        return Failure(EISDIR);
    const auto file = files_.find(descriptor.path);
    // The offset can lie past the end when the file has been cut shorter since; the test keeps the
    // subtraction below from wrapping. A file removed while open reads as ended.
    if (file == files_.end() || descriptor.offset >= file->second.size())
        return SysResult{0, 0};
    // With 10 bytes, offset 8 and a size of 4 this gives 2, and the next read gives 0 for the end.
    const std::size_t count = std::min(size, file->second.size() - descriptor.offset);
    std::memcpy(buffer, file->second.data() + descriptor.offset, count);
    descriptor.offset += count;
    return SysResult{static_cast<long>(count), 0};
}

SysResult MemoryDiskFileSystem::write(int fd, const char* data, std::size_t size)
{
    const auto found = open_.find(fd);
    if (found == open_.end() || !found->second.writable)
        return Failure(EBADF);
    Descriptor& descriptor = found->second;
    const auto file = files_.find(descriptor.path);
    if (file == files_.end())
        return Failure(EIO);
    std::string& bytes = file->second;
    // Grows the file but does not shrink it: 4 bytes written at the start of 10 leave 10. A gap
    // before the offset, as after truncate(), is filled with zero bytes.
    if (bytes.size() < descriptor.offset + size)
        bytes.resize(descriptor.offset + size);
    std::memcpy(bytes.data() + descriptor.offset, data, size);
    descriptor.offset += size;
    return SysResult{static_cast<long>(size), 0};
}

SysResult MemoryDiskFileSystem::sync(int fd)
{
    return open_.count(fd) != 0 ? SysResult{} : Failure(EBADF);
}

SysResult MemoryDiskFileSystem::close(int fd)
{
    return open_.erase(fd) != 0 ? SysResult{} : Failure(EBADF);
}

SysResult MemoryDiskFileSystem::stat(const std::string& path)
{
    // The value carries the mode, type and permission bits together, as st_mode would.
    if (folders_.count(path) != 0)
        return SysResult{static_cast<long>(S_IFDIR | 0755), 0};
    if (files_.count(path) != 0)
        return SysResult{static_cast<long>(S_IFREG | 0644), 0};
    return Failure(ENOENT);
}

SysResult MemoryDiskFileSystem::fstat(int fd)
{
    const auto found = open_.find(fd);
    if (found == open_.end())
        return Failure(EBADF);
    return SysResult{static_cast<long>(found->second.folder ? (S_IFDIR | 0755) : (S_IFREG | 0644)), 0};
}

SysResult MemoryDiskFileSystem::truncate(int fd)
{
    const auto found = open_.find(fd);
    if (found == open_.end() || !found->second.writable)
        return Failure(found == open_.end() ? EBADF : EINVAL);
    // Empties the file but leaves the descriptor's offset where it was, as ftruncate does.
    files_[found->second.path].clear();
    return SysResult{};
}

SysResult MemoryDiskFileSystem::openAt(int directory, const std::string& name, int flags, unsigned mode)
{
    // Names are whole paths here, so a descriptor of an open folder is not taken as a starting
    // point.
    if (directory != AT_FDCWD)
        return Failure(EBADF);
    return open(name, flags, mode);
}

SysResult MemoryDiskFileSystem::makeDirectoryAt(int directory, const std::string& name, unsigned)
{
    if (directory != AT_FDCWD)
        return Failure(EBADF);
    if (!parentExists(name))
        return Failure(ENOENT);
    if (folders_.count(name) != 0 || files_.count(name) != 0)
        return Failure(EEXIST);
    folders_.insert(name);
    return SysResult{};
}

SysResult MemoryDiskFileSystem::renameAt(int fromDirectory, const std::string& from, int toDirectory,
                                         const std::string& to)
{
    if (fromDirectory != AT_FDCWD || toDirectory != AT_FDCWD)
        return Failure(EBADF);
    const auto file = files_.find(from);
    if (file == files_.end())
        return Failure(ENOENT);
    if (!parentExists(to))
        return Failure(ENOENT);
    if (folders_.count(to) != 0)
        return Failure(EISDIR);
    // The bytes are taken out and the old entry erased before the new one is stored, so renaming a
    // file to its own name keeps it. A file already at the target is replaced.
    std::string bytes = std::move(file->second);
    files_.erase(file);
    files_[to] = std::move(bytes);
    // Descriptors find their file by path, so those open on the old name must follow it, or their
    // next write would give EIO.
    for (auto& [fd, descriptor] : open_) {
        if (descriptor.path == from)
            descriptor.path = to;
    }
    return SysResult{};
}

SysResult MemoryDiskFileSystem::unlinkAt(int directory, const std::string& name, int flags)
{
    if (directory != AT_FDCWD)
        return Failure(EBADF);
    if ((flags & AT_REMOVEDIR) != 0)
        return folders_.erase(name) != 0 ? SysResult{} : Failure(ENOENT);
    if (folders_.count(name) != 0)
        return Failure(EISDIR);
    return files_.erase(name) != 0 ? SysResult{} : Failure(ENOENT);
}

SysResult MemoryDiskFileSystem::listDirectory(int directory, std::vector<std::string>& names)
{
    const auto found = open_.find(directory);
    if (found == open_.end())
        return Failure(EBADF);
    if (!found->second.folder)
        return Failure(ENOTDIR);
    names.clear();
    for (const auto& [path, bytes] : files_) {
        // Files directly in the folder are taken: a/b/c is in a/b, not in a. For a bare name rfind
        // gives npos, and adding 1 wraps to 0, which keeps the whole name.
        if (ParentOf(path) == found->second.path)
            names.push_back(path.substr(path.rfind('/') + 1));
    }
    return SysResult{static_cast<long>(names.size()), 0};
}

SysResult MemoryDiskFileSystem::syncFileSystem(int fd)
{
    return open_.count(fd) != 0 ? SysResult{} : Failure(EBADF);
}

// The in-memory seam. A file written through a descriptor is changed in the
// map at once (no buffering of its own), so a reader sees exactly what the
// layer has written out so far.
#include "game/files/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

#include "game/files/file_layer.h"

MemoryFileSystem::MemoryFileSystem()
{
    // Both roots must be present, since an open of "." or "/" itself looks it up in this set.
    directories.insert(".");
    directories.insert("/");
}

std::string MemoryFileSystem::normalize(const std::string& path)
{
    // Most paths are already plain ("disk/resultfile1"); the benchmarks open
    // many of them, so those skip the splitting below.
    const bool plain = !path.empty() && path != "." && path.back() != '/' && !path.starts_with("./") &&
                       path.find("//") == std::string::npos && path.find("/./") == std::string::npos &&
                       !path.ends_with("/.");
    if (plain)
        return path;
    // The leading slash is kept, so "/disk" and "disk" remain two different keys.
    std::string result = path.starts_with('/') ? "/" : "";
    std::size_t start = 0;
    // The last part has no slash after it: slash becomes path.size() and start one more, which
    // ends the loop. "./disk//parameters" splits into ".", "disk", "" and "parameters" and is
    // joined again as "disk/parameters".
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string part = path.substr(start, slash - start);
        start = slash + 1;
        if (part.empty() || part == ".")
            continue;
        if (!result.empty() && result.back() != '/')
            result.push_back('/');
        result += part;
    }
    // An empty path, "." and "./" leave no part over and all become ".".
    return result.empty() ? "." : result;
}

void MemoryFileSystem::addDirectory(const std::string& path)
{
    // Only this one folder is added. checkParent wants every folder on the way, so files in
    // "disk/sub" can be opened only when "disk" was added too.
    directories.insert(normalize(path));
}

void MemoryFileSystem::removeDirectory(const std::string& path)
{
    std::string directory = normalize(path);
    // The slash at the end keeps a neighbour such as "disk2/x" from being taken along with "disk".
    std::string prefix = directory + "/";
    // Descriptors open on these files stay in the table: their next read reports the end and their
    // next write fails with EIO.
    std::erase_if(files, [&](const auto& entry) { return entry.first.starts_with(prefix); });
    std::erase_if(directories,
                  [&](const std::string& entry) { return entry == directory || entry.starts_with(prefix); });
}

void MemoryFileSystem::setFile(const std::string& path, std::string bytes)
{
    // The folder is not checked here. A file put below a folder that was never added is found by
    // file() and hasFile(), but open() gives ENOENT for it.
    files[normalize(path)] = std::move(bytes);
}

std::optional<std::string> MemoryFileSystem::file(const std::string& path) const
{
    auto found = files.find(normalize(path));
    if (found == files.end())
        return std::nullopt;
    return found->second;
}

bool MemoryFileSystem::hasFile(const std::string& path) const
{
    return files.contains(normalize(path));
}

int MemoryFileSystem::checkParent(const std::string& normalized) const
{
    // Walk down from the top so that a file on the way gives ENOTDIR.
    std::string parent = FileLayer::containingDirectory(normalized);
    if (parent == "." || parent == "/")
        return 0;
    // The search starts at position 1, which steps over a leading slash. For the parent
    // "/media/disk" the steps are "/media" and then "/media/disk"; at the last one slash is npos
    // and substr takes the whole path.
    std::size_t slash = 0;
    while (true) {
        slash = parent.find('/', slash + 1);
        std::string step = parent.substr(0, slash);
        if (files.contains(step))
            return ENOTDIR;
        if (!step.empty() && step != "/" && !directories.contains(step))
            return ENOENT;
        if (slash == std::string::npos)
            return 0;
    }
}

SysResult MemoryFileSystem::open(const std::string& path, int flags, unsigned)
{
    std::string normalized = normalize(path);
    int parentError = checkParent(normalized);
    if (parentError != 0)
        return {-1, parentError};
    // These bits are dropped so that the comparisons below can be exact.
    flags &= ~(O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_PATH);
    bool isDirectory = directories.contains(normalized);
    bool isFile = files.contains(normalized);

    Descriptor descriptor;
    descriptor.path = normalized;
    if (flags == (O_RDONLY | O_DIRECTORY)) {
        if (isFile)
            return {-1, ENOTDIR};
        if (!isDirectory)
            return {-1, ENOENT};
        descriptor.directory = true;
    } else if (flags == O_RDONLY) {
        // A folder may also be opened without O_DIRECTORY; read() on that descriptor then gives
        // EISDIR.
        if (!isFile && !isDirectory)
            return {-1, ENOENT};
        descriptor.directory = isDirectory;
    } else if ((flags & ~(O_TRUNC | O_EXCL)) == (O_WRONLY | O_CREAT) || flags == O_WRONLY) {
        if (isDirectory)
            return {-1, EISDIR};
        // O_EXCL asks for a new file, so one that is already there is an error and keeps its
        // bytes.
        if (isFile && (flags & O_EXCL))
            return {-1, EEXIST};
        if (!isFile && (flags & O_CREAT) == 0)
            return {-1, ENOENT};
        descriptor.writable = true;
    } else {
        // O_RDWR, O_APPEND and O_TRUNC without O_CREAT all end here.
        return {-1, EINVAL};
    }
    // Tested before the map is touched, so an open refused for want of a descriptor neither
    // creates nor empties a file. With a limit of 2 and two open, the third open fails.
    if (maxOpenDescriptors > 0 && openDescriptors() >= maxOpenDescriptors)
        return {-1, EMFILE};
    if (descriptor.writable && (flags & O_TRUNC))
        files[normalized].clear();
    // try_emplace leaves the bytes of an existing file alone. Without O_TRUNC the writes then go
    // over them from offset 0.
    if (descriptor.writable)
        files.try_emplace(normalized);
    // Numbers only go up and are not used again after a close, so a call with an old descriptor
    // gets EBADF instead of reaching another file.
    int fd = nextDescriptor_++;
    descriptors_[fd] = descriptor;
    return {fd, 0};
}

SysResult MemoryFileSystem::read(int fd, char* buffer, std::size_t size)
{
    auto found = descriptors_.find(fd);
    // A descriptor is for reading or for writing, never both.
    if (found == descriptors_.end() || found->second.writable)
        return {-1, EBADF};
    Descriptor& descriptor = found->second;
    if (descriptor.directory)
        return {-1, EISDIR};
    auto file = files.find(descriptor.path);
    // A file removed while open (its disk pulled) simply reads as ended.
    if (file == files.end() || descriptor.offset >= file->second.size())
        return {0, 0};
    // The offset is below the size here, so the subtraction cannot wrap. With 10 bytes, offset 8
    // and room for 4, this reads 2, and the next call returns 0.
    std::size_t count = std::min(size, file->second.size() - descriptor.offset);
    std::memcpy(buffer, file->second.data() + descriptor.offset, count);
    descriptor.offset += count;
    return {static_cast<long>(count), 0};
}

SysResult MemoryFileSystem::write(int fd, const char* data, std::size_t size)
{
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end() || !found->second.writable)
        return {-1, EBADF};
    Descriptor& descriptor = found->second;
    auto file = files.find(descriptor.path);
    // The file was removed while open. Writing does not bring it back.
    if (file == files.end())
        return {-1, EIO};
    std::string& bytes = file->second;
    // Writing at the end is the common case: append without zero-filling first.
    if (bytes.size() == descriptor.offset) {
        bytes.append(data, size);
        descriptor.offset += size;
        return {static_cast<long>(size), 0};
    }
    // The offset may lie past the end, for instance after truncate(), which does not move it. With
    // an empty file, offset 5 and 2 new bytes, the file grows to 7 and the first five bytes are
    // zero.
    if (bytes.size() < descriptor.offset + size)
        bytes.resize(descriptor.offset + size);
    std::memcpy(bytes.data() + descriptor.offset, data, size);
    descriptor.offset += size;
    return {static_cast<long>(size), 0};
}

SysResult MemoryFileSystem::sync(int fd)
{
    // The descriptor is all that is checked; a folder's descriptor or one whose file is gone
    // succeeds too.
    if (!descriptors_.contains(fd))
        return {-1, EBADF};
    return {0, 0};
}

SysResult MemoryFileSystem::close(int fd)
{
    // The lock flag lives in the erased entry, so closing also gives up the lock. A second close
    // of the same number gives EBADF.
    if (descriptors_.erase(fd) == 0)
        return {-1, EBADF};
    return {0, 0};
}

SysResult MemoryFileSystem::stat(const std::string& path)
{
    std::string normalized = normalize(path);
    // Folders are looked up before the parent check. The value carries the type and fixed
    // permission bits, as st_mode would.
    if (directories.contains(normalized))
        return {static_cast<long>(S_IFDIR | 0755), 0};
    int parentError = checkParent(normalized);
    if (parentError != 0)
        return {-1, parentError};
    if (files.contains(normalized))
        return {static_cast<long>(S_IFREG | 0644), 0};
    return {-1, ENOENT};
}

SysResult MemoryFileSystem::fstat(int fd)
{
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end())
        return {-1, EBADF};
    // The kind was settled at open and the map is not consulted, so this still succeeds after the
    // file was removed.
    if (found->second.directory)
        return {static_cast<long>(S_IFDIR | 0755), 0};
    return {static_cast<long>(S_IFREG | 0644), 0};
}

SysResult MemoryFileSystem::truncate(int fd)
{
    auto found = descriptors_.find(fd);
    if (found == descriptors_.end())
        return {-1, EBADF};
    // ftruncate needs a descriptor open for writing.
    if (!found->second.writable)
        return {-1, EINVAL};
    auto file = files.find(found->second.path);
    if (file == files.end())
        return {-1, EIO};
    // The descriptor's offset stays where it was, as with ftruncate.
    file->second.clear();
    return {0, 0};
}

std::optional<std::string> MemoryFileSystem::pathAt(int directory, const std::string& name) const
{
    // An absolute name ignores the descriptor, even one that is not open.
    if (directory == AT_FDCWD || name.starts_with('/'))
        return normalize(name);
    const auto found = descriptors_.find(directory);
    if (found == descriptors_.end() || !found->second.directory)
        return std::nullopt;
    // The joined path is normalized again because the folder may be "." or "/": "./name" becomes
    // "name" and "//name" becomes "/name".
    return normalize(found->second.path + "/" + name);
}

SysResult MemoryFileSystem::openAt(int directory, const std::string& name, int flags, unsigned mode)
{
    const std::optional<std::string> path = pathAt(directory, name);
    if (!path)
        return {-1, EBADF};
    // If the folder was removed while its descriptor was open, pathAt still gives a path, and the
    // parent check in open() answers ENOENT.
    return open(*path, flags, mode);
}

SysResult MemoryFileSystem::makeDirectoryAt(int directory, const std::string& name, unsigned)
{
    const std::optional<std::string> path = pathAt(directory, name);
    if (!path)
        return {-1, EBADF};
    if (int parentError = checkParent(*path))
        return {-1, parentError};
    if (files.contains(*path) || directories.contains(*path))
        return {-1, EEXIST};
    directories.insert(*path);
    return {0, 0};
}

SysResult MemoryFileSystem::renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to)
{
    const std::optional<std::string> source = pathAt(fromDirectory, from);
    const std::optional<std::string> target = pathAt(toDirectory, to);
    if (!source || !target)
        return {-1, EBADF};
    if (int parentError = checkParent(*target))
        return {-1, parentError};
    const auto file = files.find(*source);
    // Only files can be renamed; a folder as the source is refused with EINVAL.
    if (file == files.end())
        return {-1, directories.contains(*source) ? EINVAL : ENOENT};
    if (directories.contains(*target))
        return {-1, EISDIR};
    // The bytes are taken out before the old entry is erased and stored last. So an existing
    // target file is replaced, and a file renamed to its own name survives.
    std::string bytes = std::move(file->second);
    files.erase(file);
    files[*target] = std::move(bytes);
    // A descriptor open on the file follows it to its new name.
    for (auto& [fd, descriptor] : descriptors_) {
        if (descriptor.path == *source)
            descriptor.path = *target;
    }
    return {0, 0};
}

SysResult MemoryFileSystem::unlinkAt(int directory, const std::string& name, int flags)
{
    const std::optional<std::string> path = pathAt(directory, name);
    if (!path)
        return {-1, EBADF};
    if ((flags & AT_REMOVEDIR) != 0) {
        if (!directories.contains(*path))
            return {-1, files.contains(*path) ? ENOTDIR : ENOENT};
        const std::string prefix = *path + "/";
        for (const auto& [file, bytes] : files) {
            if (file.starts_with(prefix))
                return {-1, ENOTEMPTY};
        }
        // An empty subfolder has no entry among the files, so the folders need a search of their
        // own.
        for (const std::string& folder : directories) {
            if (folder.starts_with(prefix))
                return {-1, ENOTEMPTY};
        }
        directories.erase(*path);
        return {0, 0};
    }
    if (directories.contains(*path))
        return {-1, EISDIR};
    // Open descriptors are not closed: they read as ended and fail to write, as after
    // removeDirectory().
    if (files.erase(*path) == 0)
        return {-1, ENOENT};
    return {0, 0};
}

SysResult MemoryFileSystem::listDirectory(int directory, std::vector<std::string>& names)
{
    const auto found = descriptors_.find(directory);
    if (found == descriptors_.end())
        return {-1, EBADF};
    if (!found->second.directory)
        return {-1, ENOTDIR};
    const std::string& folder = found->second.path;
    // Keys below "." carry no "./" in front, so its prefix is empty.
    const std::string prefix = folder == "." ? std::string() : folder + "/";
    names.clear();
    auto take = [&](const std::string& path) {
        if (path == "." || path == "/" || !path.starts_with(prefix) || path.size() == prefix.size())
            return;
        // A slash in the rest means the entry lies deeper. Listing "disk" skips "disk/sub/a",
        // while "disk/sub" itself comes in as "sub" from the folders.
        const std::string rest = path.substr(prefix.size());
        if (rest.find('/') == std::string::npos)
            names.push_back(rest);
    };
    // Files come first and folders after them, each group in the sorted order of its container.
    for (const auto& [path, bytes] : files)
        take(path);
    for (const std::string& path : directories)
        take(path);
    return {static_cast<long>(names.size()), 0};
}

SysResult MemoryFileSystem::syncFileSystem(int fd)
{
    if (!descriptors_.contains(fd))
        return {-1, EBADF};
    return {0, 0};
}

SysResult MemoryFileSystem::statAt(int directory, const std::string& name, int, FileStatus& status)
{
    const std::optional<std::string> path = pathAt(directory, name);
    if (!path)
        return {-1, EBADF};
    const SysResult found = stat(*path);
    if (!found.ok())
        return found;
    // Cleared only after the lookup succeeded, so a failed call leaves the caller's status as it
    // was.
    status = FileStatus{};
    status.mode = static_cast<unsigned>(found.value);
    // The number belongs to the path and not to the contents, so a renamed file gets a different
    // one.
    status.inode = std::hash<std::string>{}(*path);
    return {0, 0};
}

SysResult MemoryFileSystem::lock(int fd)
{
    const auto found = descriptors_.find(fd);
    if (found == descriptors_.end())
        return {-1, EBADF};
    for (const auto& [other, descriptor] : descriptors_) {
        // Locking again through the same descriptor succeeds; another descriptor on the path is
        // refused at once instead of waiting. The lock moves along with a rename, because
        // renameAt() updates the path compared here.
        if (other != fd && descriptor.locked && descriptor.path == found->second.path)
            return {-1, EWOULDBLOCK};
    }
    found->second.locked = true;
    return {0, 0};
}

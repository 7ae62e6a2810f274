/*
 * Serves listed paths through descriptors of its own: open enters one in open_, and the other
 * calls look there first and fall through to inner() when it is absent. Each entry points into
 * files_, which no method changes, and has its own position, so two opens of one path read
 * independently.
 */
#include "record/recording/input_overlay_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

InputOverlayFileSystem::InputOverlayFileSystem(FileSystem& inner, std::map<std::string, std::string> files)
    : ForwardingFileSystem(inner), files_(std::move(files))
{
}

SysResult InputOverlayFileSystem::open(const std::string& path, int flags, unsigned mode)
{
    const auto found = files_.find(path);
    // A listed path opened for writing still goes to the inner system; later reads of it get the
    // listed bytes.
    if (found == files_.end() || (flags & O_ACCMODE) != O_RDONLY)
        return inner().open(path, flags, mode);
    const int fd = nextDescriptor_++;
    open_[fd] = OpenInput{&found->second, 0};
    return SysResult{fd, 0};
}

SysResult InputOverlayFileSystem::read(int fd, char* buffer, std::size_t size)
{
    const auto found = open_.find(fd);
    if (found == open_.end())
        return inner().read(fd, buffer, size);
    OpenInput& input = found->second;
    // position never passes the size, so the subtraction cannot wrap. Ten bytes read eight at a
    // time give 8, 2, then 0, the end of file.
    const std::size_t count = std::min(size, input.bytes->size() - input.position);
    std::memcpy(buffer, input.bytes->data() + input.position, count);
    input.position += count;
    return SysResult{static_cast<long>(count), 0};
}

SysResult InputOverlayFileSystem::write(int fd, const char* data, std::size_t size)
{
    if (open_.count(fd) != 0)
        return SysResult{0, EBADF};
    return inner().write(fd, data, size);
}

SysResult InputOverlayFileSystem::sync(int fd)
{
    if (open_.count(fd) != 0)
        return SysResult{};
    return inner().sync(fd);
}

SysResult InputOverlayFileSystem::close(int fd)
{
    // The number is forgotten here, so closing it again would reach the inner system.
    if (open_.erase(fd) != 0)
        return SysResult{};
    return inner().close(fd);
}

SysResult InputOverlayFileSystem::fstat(int fd)
{
    // A served file stands for the regular file it was recorded from.
    if (open_.count(fd) != 0)
        return SysResult{S_IFREG | 0644, 0};
    return inner().fstat(fd);
}

SysResult InputOverlayFileSystem::truncate(int fd)
{
    if (open_.count(fd) != 0)
        return SysResult{0, EBADF};
    return inner().truncate(fd);
}

// Each call is the POSIX call of the same name; a failure returns errno and
// value -1. Retrying and the mapping to the operator's texts happen above.
#include "game/files/posix_file_system.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

SysResult FromReturn(long value)
{
    if (value < 0)
        return {-1, errno};
    return {value, 0};
}

} // namespace

SysResult PosixFileSystem::open(const std::string& path, int flags, unsigned mode)
{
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
    return FromReturn(::close(fd));
}

SysResult PosixFileSystem::stat(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) < 0)
        return {-1, errno};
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
    return FromReturn(::ftruncate(fd, 0));
}

// EINTR and short transfers, dealt with once: RetryInterrupted repeats a call
// through the seam while it says EINTR; WriteAll and ReadUpTo go on after a
// short write or read; CloseOnce closes a descriptor without ever repeating
// the close. None maps errors to texts.
#pragma once

#include <cerrno>
#include <string>

#include "game/files/file_system.h"

template <typename Call>
SysResult RetryInterrupted(Call call)
{
    for (;;) {
        SysResult result = call();
        if (result.error != EINTR)
            return result;
    }
}

// Writes all of size bytes and returns 0 or the errno. A write that returns
// nothing at all is EIO: repeating it could loop for ever.
inline int WriteAll(FileSystem& system, int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const SysResult written = RetryInterrupted([&] { return system.write(fd, data + done, size - done); });
        if (!written.ok())
            return written.error;
        if (written.value <= 0)
            return EIO;
        done += static_cast<std::size_t>(written.value);
    }
    return 0;
}

// Appends what fd holds to bytes, to its end or until bytes is longer than
// limit (so a longer file shows as such without being read whole), and
// returns 0 or the errno of the read that failed.
inline int ReadUpTo(FileSystem& system, int fd, std::size_t limit, std::string& bytes)
{
    char buffer[4096];
    while (bytes.size() <= limit) {
        const SysResult got = RetryInterrupted([&] { return system.read(fd, buffer, sizeof buffer); });
        if (!got.ok())
            return got.error;
        if (got.value == 0)
            return 0;
        bytes.append(buffer, static_cast<std::size_t>(got.value));
    }
    return 0;
}

// Closes a descriptor once and returns 0 or the errno. EINTR is not retried
// and is no failure: Linux has released the descriptor already, and a second
// close could hit another file opened meanwhile.
inline int CloseOnce(FileSystem& system, int fd)
{
    SysResult closed = system.close(fd);
    if (closed.ok() || closed.error == EINTR)
        return 0;
    return closed.error;
}

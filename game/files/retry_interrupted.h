// What a system call interrupted by a signal means: RetryInterrupted repeats a
// call through the seam for as long as it says EINTR, so that EINTR never
// reaches the operator as a failure; WriteAll goes on after a short write;
// CloseOnce closes a descriptor without ever repeating the close. None maps
// errors to texts.
#pragma once

#include <cerrno>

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

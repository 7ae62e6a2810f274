// What a system call interrupted by a signal means: RetryInterrupted repeats a
// call through the seam for as long as it says EINTR, so that EINTR never
// reaches the operator as a failure; CloseOnce closes a descriptor without
// ever repeating the close. Neither maps errors to texts.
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

// Repeats a system call through the seam for as long as it is interrupted by a
// signal, so that EINTR never reaches the operator as a failure. It does not
// apply to close: Linux has released the descriptor even when close says EINTR.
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

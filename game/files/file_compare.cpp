#include "game/files/file_compare.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/files/file_layer.h"
#include "game/files/owned_descriptor.h"
#include "game/files/retry_interrupted.h"

std::optional<bool> HoldsOtherBytesAt(FileSystem& system, int directory, const std::string& name,
                                      const std::string& bytes)
{
    // Opened without waiting and looked at once open, so that nothing put in
    // its place can hold the program up.
    const SysResult opened =
        RetryInterrupted([&] { return OpenIn(system, directory, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY); });
    if (!opened.ok()) {
        // ENXIO: a socket, or a device that is not there.
        if (opened.error == ENOENT || opened.error == ENXIO)
            return std::nullopt;
        return true;
    }
    const OwnedDescriptor held(system, static_cast<int>(opened.value));
    const SysResult kind = RetryInterrupted([&] { return system.fstat(held.fd()); });
    if (!kind.ok())
        return true;
    if (!S_ISREG(static_cast<mode_t>(kind.value)))
        return std::nullopt;
    // One byte more than the bytes is enough to tell a longer file.
    std::string found;
    const bool failed = ReadUpTo(system, held.fd(), bytes.size(), found) != 0;
    return failed || found != bytes;
}

#include "app/saved_file.h"

#include <cerrno>
#include <cstring>

#include "game/files/replacement_file.h"
#include "game/files/retry_interrupted.h"

std::optional<std::string> SaveWholeFile(FileSystem& system, const std::string& path, const std::string& bytes)
{
    const ReplacementStart start = StartReplacement(system, path);
    if (start.notRegular)
        return std::string("Not a regular file");
    if (!start.ok())
        return std::string(std::strerror(start.error));
    int error = 0;
    std::size_t done = 0;
    while (done < bytes.size() && error == 0) {
        const SysResult written =
            RetryInterrupted([&] { return system.write(start.fd, bytes.data() + done, bytes.size() - done); });
        if (!written.ok())
            error = written.error;
        else if (written.value <= 0)
            error = EIO;
        else
            done += static_cast<std::size_t>(written.value);
    }
    const ReplacementEnd end = FinishReplacement(system, start.fd, path, error);
    if (end.error != 0)
        return std::string(std::strerror(end.error));
    // The new file is in place; only its name may not be on the disk yet,
    // which a user saving a picture need not be told.
    return std::nullopt;
}

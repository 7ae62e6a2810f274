#include "game/firm_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "game/file_names.h"
#include "game/files/file_system.h"
#include "game/files/retry_interrupted.h"
#include "game/state.h"

namespace {

// A firm file is one short line; anything longer is not one.
constexpr std::size_t MaxFirmFileBytes = 1024;

// A number of one or two digits with no leading zero, or 0.
std::int32_t SmallNumber(const std::string& digits)
{
    if (digits.empty() || digits.front() == '0')
        return 0;
    std::int32_t value = 0;
    for (char digit : digits) {
        if (digit < '0' || digit > '9')
            return 0;
        value = value * 10 + (digit - '0');
    }
    return value;
}

} // namespace

std::optional<FirmFileNames> ParseFirmFile(const std::string& text)
{
    for (std::size_t countDigits = 1; countDigits <= 2; ++countDigits) {
        for (std::size_t firmDigits = 1; firmDigits <= 2; ++firmDigits) {
            if (text.size() < countDigits + firmDigits)
                continue;
            const std::size_t countAt = text.size() - countDigits - firmDigits;
            const std::int32_t count = SmallNumber(text.substr(countAt, countDigits));
            const std::int32_t firm = SmallNumber(text.substr(countAt + countDigits));
            if (firm < 1 || firm > count || count > MaxFirms)
                continue;
            return FirmFileNames{text.substr(0, countAt), count, firm};
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadFirmFileIn(FileSystem& files, const std::string& folder)
{
    const std::string path = folder + "/" + FirmFileName.substr(2);
    // Opened without waiting and looked at once open, so that nothing put in
    // its place between a look and the open can block the read.
    const SysResult opened =
        RetryInterrupted([&] { return files.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
    if (!opened.ok())
        return std::nullopt;
    const int fd = static_cast<int>(opened.value);
    const SysResult kind = RetryInterrupted([&] { return files.fstat(fd); });
    std::string bytes;
    const bool failed =
        !kind.ok() || !S_ISREG(static_cast<mode_t>(kind.value)) || ReadUpTo(files, fd, MaxFirmFileBytes, bytes) != 0;
    files.close(fd);
    if (failed || bytes.size() > MaxFirmFileBytes)
        return std::nullopt;
    return bytes;
}

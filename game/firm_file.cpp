#include "game/firm_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/file_names.h"
#include "game/files/file_layer.h"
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

FirmFileRead ReadFirmFileAt(FileSystem& files, int directory, const std::string& name)
{
    // Opened without waiting and looked at once open, so that nothing put in
    // its place between a look and the open can block the read.
    const SysResult opened =
        RetryInterrupted([&] { return OpenIn(files, directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC); });
    if (!opened.ok())
        return FirmFileRead{std::nullopt, opened.error == ENOENT ? 0 : opened.error};
    const int fd = static_cast<int>(opened.value);
    FirmFileRead read;
    std::string bytes;
    const SysResult kind = RetryInterrupted([&] { return files.fstat(fd); });
    const bool regular = kind.ok() && S_ISREG(static_cast<mode_t>(kind.value));
    read.error = kind.error;
    if (regular && read.error == 0)
        read.error = ReadUpTo(files, fd, MaxFirmFileBytes, bytes);
    const int closeError = CloseOnce(files, fd);
    if (read.error == 0)
        read.error = closeError;
    if (read.error == 0 && regular && bytes.size() <= MaxFirmFileBytes)
        read.bytes = std::move(bytes);
    return read;
}

DiskFirmFile ReadDiskFirmFile(FileLayer& layer)
{
    std::optional<DiskFile> file = layer.locate(FirmFileName);
    if (!file)
        return {};
    FirmFileRead read = ReadFirmFileAt(layer.system(), file->directory(), file->name);
    // A folder that fails its close is gone, as one that fails the read.
    if (read.error == 0)
        read.error = file->folder.close();
    if (read.error != 0)
        layer.recordSystemError(read.error, file->path, FirmFileName);
    return DiskFirmFile{std::move(read.bytes), file->path};
}

std::optional<std::string> ReadFirmFileIn(FileSystem& files, const std::string& folder)
{
    return ReadFirmFileAt(files, AT_FDCWD, folder + "/" + FirmFileName.substr(2)).bytes;
}

/*
 * Reads small game files through one bounded reader, ReadDiskFileAt, and parses what they say. The
 * firm file is read first, since the firm number in it names the result file. The readers that
 * take a disk's folder drop the errno and give bytes or nothing, while ReadDiskFirmFile records a
 * failure in the file layer.
 */
#include "game/drives/disk_holding.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/file_names.h"
#include "game/files/file_layer.h"
#include "game/files/file_system.h"
#include "game/files/integer_text.h"
#include "game/files/retry_interrupted.h"

DiskFileRead ReadDiskFile(FileSystem& files, const std::string& path, std::size_t limit)
{
    return ReadDiskFileAt(files, AT_FDCWD, path, limit);
}

DiskFileRead ReadDiskFileAt(FileSystem& files, int directory, const std::string& name, std::size_t limit)
{
    // A link at the name is never opened: it is no regular file (ELOOP), and
    // what it leads to may be a device that acts on an open. Nor is a socket
    // or a device that is not there (ENXIO).
    const SysResult opened = RetryInterrupted(
        [&] { return OpenIn(files, directory, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW); });
    const bool noFile = opened.error == ENOENT || opened.error == ELOOP || opened.error == ENXIO;
    if (!opened.ok())
        return DiskFileRead{std::nullopt, noFile ? 0 : opened.error};
    const int fd = static_cast<int>(opened.value);
    DiskFileRead read;
    std::string bytes;
    // Asked of the open descriptor, so the answer holds for the very file that is read even if the
    // name is replaced meanwhile.
    const SysResult kind = RetryInterrupted([&] { return files.fstat(fd); });
    const bool regular = kind.ok() && S_ISREG(static_cast<mode_t>(kind.value));
    read.error = kind.error;
    if (regular && read.error == 0)
        read.error = ReadUpTo(files, fd, limit, bytes);
    // Closed on every path past the open; a close failure counts only if nothing failed earlier,
    // so the first errno is kept.
    const int closeError = CloseOnce(files, fd);
    if (read.error == 0)
        read.error = closeError;
    // A file over the limit, or one that is not regular, leaves no bytes and error 0: callers see
    // it as absent, not as failed or cut short.
    if (read.error == 0 && regular && bytes.size() <= limit)
        read.bytes = std::move(bytes);
    return read;
}

DiskFirmFile ReadDiskFirmFile(FileLayer& layer)
{
    std::optional<DiskFile> file = layer.locate(FirmFileName);
    if (!file)
        return {};
    DiskFileRead read = ReadDiskFileAt(layer.system(), file->directory(), file->name, MaxFirmFileBytes);
    // A folder that fails its close is gone, as one that fails the read.
    if (read.error == 0)
        read.error = file->folder.close();
    if (read.error != 0)
        layer.recordSystemError(read.error, file->path, FirmFileName);
    return DiskFirmFile{std::move(read.bytes), file->path};
}

std::string DiskFilePath(const std::string& folder, const std::string& gameName)
{
    // Drops the two characters of "a:", so "a:firmfile" in /mnt/x gives /mnt/x/firmfile; a name
    // under two characters would throw.
    const std::string name = gameName.substr(2);
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::optional<std::string> ReadFirmFileIn(FileSystem& files, const std::string& folder)
{
    return ReadDiskFile(files, DiskFilePath(folder, FirmFileName), MaxFirmFileBytes).bytes;
}

std::optional<DiskHolding> ReadDiskHolding(FileSystem& files, const std::string& folder)
{
    const std::optional<std::string> firmFile = ReadFirmFileIn(files, folder);
    const std::optional<FirmFileNames> names = firmFile ? ParseFirmFile(*firmFile) : std::nullopt;
    if (!names)
        return std::nullopt;
    DiskHolding holding{folder, *names, std::nullopt};
    holding.resultFile =
        ReadDiskFile(files, DiskFilePath(folder, ResultFileName(names->firm)), MaxResultFileBytes).bytes;
    return holding;
}

std::optional<ParametersNames> ParseParameters(const std::string& bytes)
{
    const std::size_t firstEnd = bytes.find("\r\n");
    // For "Bay", CR LF, "12", CR LF, firstEnd is 3 and the size 9, so the count is the 9 - 3 - 4 =
    // 2 characters from offset 5. The + 4 demands a second CR LF: with the first alone, that
    // length would wrap below zero.
    if (firstEnd == std::string::npos || bytes.size() < firstEnd + 4 || !bytes.ends_with("\r\n"))
        return std::nullopt;
    const std::string count = bytes.substr(firstEnd + 2, bytes.size() - firstEnd - 4);
    const std::optional<std::int32_t> firms = ParseInt32(count);
    if (!firms)
        return std::nullopt;
    return ParametersNames{bytes.substr(0, firstEnd), *firms};
}

std::string FirmFileSummary(FileSystem& files, const std::string& folder, const OutsideForm& form)
{
    // A firm file that cannot be read or is too long also ends as "no firm file", as its errno is
    // dropped.
    const std::optional<std::string> line = ReadFirmFileIn(files, folder);
    if (!line)
        return "no firm file";
    const std::optional<FirmFileNames> names = ParseFirmFile(*line);
    if (!names)
        return "a firm file of no market";
    return "firm " + std::to_string(names->firm) + " of " + InForm(form, names->market);
}

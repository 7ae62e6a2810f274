#include "record/export_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "game/files/file_system.h"
#include "game/files/replacement_file.h"
#include "game/files/retry_interrupted.h"

namespace {

// The file's name and its folder ("/" for one at the top).
std::pair<std::string, std::string> NameAndFolder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {path, "."};
    return {path.substr(slash + 1), slash == 0 ? std::string("/") : path.substr(0, slash)};
}

}  // namespace

std::optional<std::string> WriteExportFile(FileSystem& system, const std::string& path, const std::string& bytes)
{
    const ReplacementStart start = StartReplacement(system, AT_FDCWD, path);
    if (start.notRegular)
        return std::string("Not a regular file");
    if (!start.ok())
        return std::string(std::strerror(start.error));
    const int error = WriteAll(system, start.fd, bytes.data(), bytes.size());
    const ReplacementEnd end = FinishReplacement(system, start.fd, AT_FDCWD, path, error);
    // A folder that could not be synced after the rename holds the new file
    // all the same: it is saved, unlike a file of a stick that is pulled next.
    if (end.error != 0)
        return std::string(std::strerror(end.error));
    return std::nullopt;
}

std::string SavedLine(const std::string& path)
{
    const auto [name, folder] = NameAndFolder(path);
    return "Saved " + name + " in " + folder + ".";
}

std::string NotSavedLine(const std::string& path, const std::string& why)
{
    const auto [name, folder] = NameAndFolder(path);
    return "Could not save " + name + " in " + folder + ": " + why + ".";
}

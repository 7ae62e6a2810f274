#include "record/exports/export_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

#include "game/files/file_system.h"
#include "game/files/replacement_file.h"
#include "game/files/retry_interrupted.h"
#include "game/outside_text.h"

namespace {

// The file's name and its folder ("/" for one at the top); slashes at the
// end, which only a folder's name may have, are left out of the name.
std::pair<std::string, std::string> NameAndFolder(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {path, "."};
    return {path.substr(slash + 1), slash == 0 ? std::string("/") : path.substr(0, slash)};
}

// How many folders up from an export's folder the record is looked for: far
// more than any path of the system has.
constexpr int MaxFolderDepth = 1024;

// Whether the folder is the record's or lies below it: each folder from it up
// to the top of the file system is held against the record's, by device and
// inode, so that no link or ".." on the way hides the record.
bool InRecord(FileSystem& system, const std::string& folder, const std::string& recordRoot)
{
    FileStatus record;
    if (recordRoot.empty() || !RetryInterrupted([&] { return system.statAt(AT_FDCWD, recordRoot, 0, record); }).ok())
        return false;
    std::string at = folder;
    FileStatus below;
    for (int depth = 0; depth < MaxFolderDepth; ++depth) {
        FileStatus here;
        if (!RetryInterrupted([&] { return system.statAt(AT_FDCWD, at, 0, here); }).ok())
            return false;
        if (here.device == record.device && here.inode == record.inode)
            return true;
        // The top of the file system is its own parent.
        if (depth > 0 && here.device == below.device && here.inode == below.inode)
            return false;
        below = here;
        at += "/..";
    }
    return false;
}

} // namespace

std::optional<std::string> WriteExportFile(FileSystem& system, const std::string& path, const std::string& bytes,
                                           const std::string& recordRoot)
{
    if (path.ends_with('/'))
        return std::string("a name that ends in \"/\" names a folder");
    if (InRecord(system, NameAndFolder(path).second, recordRoot))
        return std::string("it is in the instructor's record");
    const ReplacementStart start = StartReplacement(system, AT_FDCWD, path, SpecialFiles::Refused);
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
    return "Saved " + Isolated(name) + " in " + Isolated(folder) + ".";
}

std::string NotSavedLine(const std::string& path, const std::string& why)
{
    const auto [name, folder] = NameAndFolder(path);
    return "Could not save " + Isolated(name) + " in " + Isolated(folder) + ": " + why + ".";
}

#include "record/recording/recording_file_system.h"

#include <cerrno>
#include <fcntl.h>

#include "game/files/replacement_path.h"

void RecordingFileSystem::startCapture(Watcher watcher)
{
    files_.clear();
    openFiles_.clear();
    waiting_.clear();
    watcher_ = std::move(watcher);
    capturing_ = true;
}

std::vector<CapturedFile> RecordingFileSystem::stopCapture()
{
    capturing_ = false;
    openFiles_.clear();
    waiting_.clear();
    watcher_ = Watcher{};
    std::vector<CapturedFile> files;
    files.swap(files_);
    return files;
}

CapturedFile* RecordingFileSystem::followed(int fd)
{
    const auto found = openFiles_.find(fd);
    if (found == openFiles_.end())
        return nullptr;
    return &files_[found->second];
}

template <typename Open>
SysResult RecordingFileSystem::follow(const std::string& path, int flags, Open open)
{
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    // Directories are opened only to sync them; they hold no bytes of a
    // file. A file is followed where it is read or created: the open of an
    // existing file for writing without creating it is the file layer's look
    // at it, which writes nothing.
    const bool followable = capturing_ && (flags & O_DIRECTORY) == 0 && (!writing || (flags & O_CREAT) != 0);
    const std::optional<std::string> replaced = ReplacedPath(path);
    if (followable && writing && watcher_.beforeWriting)
        watcher_.beforeWriting(replaced.value_or(path));
    const SysResult result = open();
    if (!followable || !result.ok())
        return result;
    CapturedFile file;
    file.path = replaced.value_or(path);
    file.written = writing;
    file.replacement = writing && replaced.has_value();
    files_.push_back(std::move(file));
    openFiles_[static_cast<int>(result.value)] = files_.size() - 1;
    return result;
}

SysResult RecordingFileSystem::open(const std::string& path, int flags, unsigned mode)
{
    return follow(path, flags, [&] { return ForwardingFileSystem::open(path, flags, mode); });
}

SysResult RecordingFileSystem::openAt(int directory, const std::string& name, int flags, unsigned mode)
{
    return follow(name, flags, [&] { return ForwardingFileSystem::openAt(directory, name, flags, mode); });
}

SysResult RecordingFileSystem::read(int fd, char* buffer, std::size_t size)
{
    const SysResult result = ForwardingFileSystem::read(fd, buffer, size);
    CapturedFile* file = followed(fd);
    if (file != nullptr && result.ok() && result.value > 0)
        file->bytes.append(buffer, static_cast<std::size_t>(result.value));
    return result;
}

SysResult RecordingFileSystem::write(int fd, const char* data, std::size_t size)
{
    const SysResult result = ForwardingFileSystem::write(fd, data, size);
    // Only what the system took is on the disk: a short write keeps its part.
    CapturedFile* file = followed(fd);
    if (file == nullptr)
        return result;
    // An interrupted write is tried again by the file layer; it loses nothing.
    if (!result.ok() && result.error != EINTR)
        file->failed = true;
    if (result.ok() && result.value > 0)
        file->bytes.append(data, static_cast<std::size_t>(result.value));
    return result;
}

SysResult RecordingFileSystem::sync(int fd)
{
    const SysResult result = ForwardingFileSystem::sync(fd);
    // EINVAL is a file system without sync, which the file layer accepts.
    CapturedFile* file = followed(fd);
    if (file != nullptr && !result.ok() && result.error != EINTR && result.error != EINVAL)
        file->failed = true;
    return result;
}

void RecordingFileSystem::cutShortOpenFiles()
{
    for (const auto& [fd, index] : openFiles_)
        files_[index].failed = true;
    // A replacement closed but not yet renamed is not in its place either.
    for (const auto& [path, index] : waiting_)
        files_[index].failed = true;
    waiting_.clear();
}

SysResult RecordingFileSystem::close(int fd)
{
    const SysResult result = ForwardingFileSystem::close(fd);
    const auto found = openFiles_.find(fd);
    if (found == openFiles_.end())
        return result;
    const std::size_t index = found->second;
    // The descriptor is free again whatever close said (Linux never reuses a
    // failed close's descriptor for the same file), so it is followed no more.
    openFiles_.erase(found);
    CapturedFile& file = files_[index];
    file.closed = result.ok() && !file.failed;
    if (!file.closed)
        return result;
    // A replacement is in its place only once it has been renamed over it.
    if (file.replacement) {
        waiting_[ReplacementPath(file.path)] = index;
        return result;
    }
    if (watcher_.finished)
        watcher_.finished(file);
    return result;
}

SysResult RecordingFileSystem::renameAt(int fromDirectory, const std::string& from, int toDirectory,
                                        const std::string& to)
{
    const SysResult result = ForwardingFileSystem::renameAt(fromDirectory, from, toDirectory, to);
    const auto found = waiting_.find(from);
    if (found == waiting_.end())
        return result;
    const std::size_t index = found->second;
    waiting_.erase(found);
    CapturedFile& file = files_[index];
    file.inPlace = result.ok();
    if (file.inPlace && watcher_.finished)
        watcher_.finished(file);
    return result;
}

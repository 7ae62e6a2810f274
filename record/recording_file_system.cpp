#include "record/recording_file_system.h"

#include <cerrno>
#include <fcntl.h>

void RecordingFileSystem::startCapture()
{
    files_.clear();
    openFiles_.clear();
    capturing_ = true;
}

std::vector<CapturedFile> RecordingFileSystem::stopCapture()
{
    capturing_ = false;
    openFiles_.clear();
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

SysResult RecordingFileSystem::open(const std::string& path, int flags, unsigned mode)
{
    const SysResult result = inner_->open(path, flags, mode);
    if (!capturing_ || !result.ok())
        return result;
    // Directories are opened only to sync them; they hold no bytes of a file.
    if ((flags & O_DIRECTORY) != 0)
        return result;
    CapturedFile file;
    file.path = path;
    file.written = (flags & O_ACCMODE) != O_RDONLY;
    files_.push_back(std::move(file));
    openFiles_[static_cast<int>(result.value)] = files_.size() - 1;
    return result;
}

SysResult RecordingFileSystem::read(int fd, char* buffer, std::size_t size)
{
    const SysResult result = inner_->read(fd, buffer, size);
    CapturedFile* file = followed(fd);
    if (file != nullptr && result.ok() && result.value > 0)
        file->bytes.append(buffer, static_cast<std::size_t>(result.value));
    return result;
}

SysResult RecordingFileSystem::write(int fd, const char* data, std::size_t size)
{
    const SysResult result = inner_->write(fd, data, size);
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
    const SysResult result = inner_->sync(fd);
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
}

SysResult RecordingFileSystem::close(int fd)
{
    const SysResult result = inner_->close(fd);
    CapturedFile* file = followed(fd);
    if (file == nullptr)
        return result;
    file->closed = result.ok() && !file->failed;
    // The descriptor is free again whatever close said (Linux never reuses a
    // failed close's descriptor for the same file), so it is followed no more.
    openFiles_.erase(fd);
    return result;
}

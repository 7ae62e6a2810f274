// A FileSystem that passes every call on to another one unchanged: the base
// of the seams that watch or change a few calls and leave the rest alone.
// It adds nothing of its own.
#pragma once

#include "game/files/file_system.h"

// Each call goes straight to the same call of the inner object, never through another method of
// this class, so a subclass overrides just the calls it cares about. Descriptors, errors and
// values come back as the inner system gave them, so a descriptor opened here is also valid on
// inner().
class ForwardingFileSystem : public FileSystem {
public:
    // inner must outlive this object.
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(&inner) {}

    // The reference is not const even on a const object, because the file system calls themselves
    // are not const.
    FileSystem& inner() const { return *inner_; }

    SysResult open(const std::string& path, int flags, unsigned mode) override
    {
        return inner_->open(path, flags, mode);
    }
    SysResult read(int fd, char* buffer, std::size_t size) override { return inner_->read(fd, buffer, size); }
    SysResult write(int fd, const char* data, std::size_t size) override { return inner_->write(fd, data, size); }
    SysResult sync(int fd) override { return inner_->sync(fd); }
    SysResult close(int fd) override { return inner_->close(fd); }
    SysResult stat(const std::string& path) override { return inner_->stat(path); }
    SysResult fstat(int fd) override { return inner_->fstat(fd); }
    SysResult truncate(int fd) override { return inner_->truncate(fd); }
    // Does not pass through open() above: a subclass that has to see every opened file must
    // override both.
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override
    {
        return inner_->openAt(directory, name, flags, mode);
    }
    SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) override
    {
        return inner_->makeDirectoryAt(directory, name, mode);
    }
    SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) override
    {
        return inner_->renameAt(fromDirectory, from, toDirectory, to);
    }
    SysResult unlinkAt(int directory, const std::string& name, int flags) override
    {
        return inner_->unlinkAt(directory, name, flags);
    }
    SysResult listDirectory(int directory, std::vector<std::string>& names) override
    {
        return inner_->listDirectory(directory, names);
    }
    SysResult syncFileSystem(int fd) override { return inner_->syncFileSystem(fd); }
    // The inner system fills status directly, so what it holds after a failure is up to that
    // system.
    SysResult statAt(int directory, const std::string& name, int flags, FileStatus& status) override
    {
        return inner_->statAt(directory, name, flags, status);
    }
    SysResult lock(int fd) override { return inner_->lock(fd); }

private:
    // Not owned. It is set from a reference, so the calls above use it without a null check.
    FileSystem* inner_;
};

// The production form of the file-system seam: each call is the POSIX call of
// the same name, with errno returned in the result. Nothing is retried here.
#pragma once

#include "game/files/file_system.h"

class PosixFileSystem final : public FileSystem {
public:
    SysResult open(const std::string& path, int flags, unsigned mode) override;
    SysResult read(int fd, char* buffer, std::size_t size) override;
    SysResult write(int fd, const char* data, std::size_t size) override;
    SysResult sync(int fd) override;
    SysResult close(int fd) override;
    SysResult stat(const std::string& path) override;
    SysResult fstat(int fd) override;
    SysResult truncate(int fd) override;
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override;
    SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) override;
    SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) override;
    SysResult unlinkAt(int directory, const std::string& name, int flags) override;
    SysResult listDirectory(int directory, std::vector<std::string>& names) override;
    SysResult syncFileSystem(int fd) override;
    SysResult statAt(int directory, const std::string& name, int flags, FileStatus& status) override;
    SysResult lock(int fd) override;
};

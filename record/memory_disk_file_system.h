// A FileSystem that keeps its files in memory and reaches no real disk: a
// round computed again from the record reads its recorded inputs here and
// writes its result files here, so that they can be checked before any of
// them reaches a student's disk. Flat paths, given folders, no links.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/files/file_system.h"

class MemoryDiskFileSystem final : public FileSystem {
public:
    // folders: the folders that exist ("." always does), as the file layer
    // names them ("disk" for the paths "disk/parameters", ...).
    explicit MemoryDiskFileSystem(const std::vector<std::string>& folders);

    void setFile(const std::string& path, std::string bytes);
    // The file's bytes; nothing where there is no such file.
    std::optional<std::string> file(const std::string& path) const;

    // The flags the file layer uses: O_RDONLY (of a file or a folder),
    // O_WRONLY with or without O_CREAT, O_TRUNC and O_EXCL; O_CLOEXEC,
    // O_NONBLOCK, O_NOCTTY, O_NOFOLLOW and O_DIRECTORY as the system has
    // them. The *at calls take AT_FDCWD only.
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

private:
    struct Descriptor {
        std::string path;
        bool folder = false;
        bool writable = false;
        std::size_t offset = 0;
    };

    std::map<std::string, std::string> files_;
    std::set<std::string> folders_;
    std::map<int, Descriptor> open_;
    int nextDescriptor_ = 3;

    // Whether the folder that holds the path exists.
    bool parentExists(const std::string& path) const;
};

// A file-system seam that keeps files in memory and reaches no real disk: a
// round computed again from the record writes here before any file goes to a
// student's disk, and the tests and benchmarks play here. Files are a map from
// path to bytes, folders a set of paths; "." exists from the start, every other
// folder (the disk's, say "disk") is made with addDirectory. It knows the open
// flags the file layer uses and nothing of permissions or links.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/files/file_system.h"

class MemoryFileSystem final : public FileSystem {
public:
    MemoryFileSystem();

    // Paths are compared after dropping "./" parts, doubled and trailing "/",
    // so "./disk//parameters" and "disk/parameters" are the same file.
    static std::string normalize(const std::string& path);

    void addDirectory(const std::string& path);
    // Removes the directory and everything in it, as when the disk is pulled.
    void removeDirectory(const std::string& path);
    void setFile(const std::string& path, std::string bytes);
    // The file's bytes, or nothing when there is no such file.
    std::optional<std::string> file(const std::string& path) const;
    bool hasFile(const std::string& path) const;
    int openDescriptors() const { return static_cast<int>(descriptors_.size()); }
    // Opens beyond this many descriptors fail with EMFILE (0: no limit).
    int maxOpenDescriptors = 0;

    // Open flags understood: O_RDONLY, O_WRONLY, O_WRONLY|O_CREAT with or
    // without O_TRUNC and O_EXCL, O_RDONLY|O_DIRECTORY (O_CLOEXEC, O_NONBLOCK,
    // O_NOCTTY and O_NOFOLLOW are ignored: there are no links; O_PATH opens
    // as O_RDONLY does); others fail
    // with EINVAL. The *at calls take AT_FDCWD or a descriptor of a directory.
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
    // Every file and folder was last changed at time 0; the inode is the
    // path's own number, so that two names of one path are one file.
    SysResult statAt(int directory, const std::string& name, int flags, FileStatus& status) override;
    // One lock per path, among the descriptors open on it.
    SysResult lock(int fd) override;

    std::map<std::string, std::string> files; // normalized path -> bytes
    std::set<std::string> directories;        // normalized paths

private:
    struct Descriptor {
        std::string path;
        bool writable = false;
        bool directory = false;
        bool locked = false;
        std::size_t offset = 0;
    };
    std::map<int, Descriptor> descriptors_;
    int nextDescriptor_ = 3;

    // 0 when the directory holding path exists, ENOENT or ENOTDIR otherwise.
    int checkParent(const std::string& normalized) const;
    // The normalized path of a name relative to AT_FDCWD or an open
    // directory; nothing for a descriptor that is no open directory.
    std::optional<std::string> pathAt(int directory, const std::string& name) const;
};

// The seam between the program and the operating system: every system call on
// files and folders goes through this interface. PosixFileSystem is the real
// one; the tests put in forms that fail chosen calls or keep the files in
// memory. It does no buffering, no retrying and no error mapping.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The outcome of one call: error 0 means success and value holds the result
// (a descriptor, a byte count, st_mode for stat and fstat); otherwise error
// is the errno.
struct SysResult {
    long value = 0;
    int error = 0;

    bool ok() const { return error == 0; }
};

// What statAt tells of a file: its st_mode, when it was last changed (whole
// seconds since 1970, UTC), the device and inode that tell two names of one
// file apart from two files, and the user who owns it.
struct FileStatus {
    unsigned mode = 0;
    long long modified = 0;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned owner = 0;
};

// The kinds of call, so that a test can fail every call of one kind. openAt
// counts as an Open, statAt as a Stat.
enum class SysCall {
    Open,
    Read,
    Write,
    Sync,
    Close,
    Stat,
    Fstat,
    Truncate,
    MakeDirectory,
    Rename,
    Unlink,
    ListDirectory,
    SyncFileSystem,
    Lock,
};

inline constexpr std::size_t SysCallKinds = static_cast<std::size_t>(SysCall::Lock) + 1;

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual SysResult open(const std::string& path, int flags, unsigned mode) = 0;
    virtual SysResult read(int fd, char* buffer, std::size_t size) = 0;
    virtual SysResult write(int fd, const char* data, std::size_t size) = 0;
    virtual SysResult sync(int fd) = 0;
    virtual SysResult close(int fd) = 0;
    // value holds st_mode of the path (following links).
    virtual SysResult stat(const std::string& path) = 0;
    // value holds st_mode of the open file, so that the layer learns what it
    // opened without a second look at the path.
    virtual SysResult fstat(int fd) = 0;
    // Cuts the open file to length 0 (ftruncate).
    virtual SysResult truncate(int fd) = 0;

    // The calls below name a file relative to an open folder, as the *at calls
    // do (AT_FDCWD for the working directory), so that a walk down a tree of
    // folders can refuse a link at every step and a name cannot be swapped
    // for another one between two calls.
    virtual SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) = 0;
    virtual SysResult makeDirectoryAt(int directory, const std::string& name, unsigned mode) = 0;
    // Replaces `to` if it exists, as rename does.
    virtual SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) = 0;
    // flags: 0 for a file, AT_REMOVEDIR for an empty folder.
    virtual SysResult unlinkAt(int directory, const std::string& name, int flags) = 0;
    // The names in the open folder, "." and ".." left out, in no set order;
    // value holds their number. The descriptor stays open.
    virtual SysResult listDirectory(int directory, std::vector<std::string>& names) = 0;
    // Commits everything of the file system that holds the open file (syncfs).
    virtual SysResult syncFileSystem(int fd) = 0;
    // Looks at a file as fstatat does: flags 0 follows a link at the name,
    // AT_SYMLINK_NOFOLLOW looks at the link itself.
    virtual SysResult statAt(int directory, const std::string& name, int flags, FileStatus& status) = 0;
    // Takes the open file's exclusive lock without waiting (flock with
    // LOCK_EX | LOCK_NB): EWOULDBLOCK where another open file holds it. The
    // lock goes with the last close of the descriptor, or of the process.
    virtual SysResult lock(int fd) = 0;
};

// The seam between the file layer and the operating system: every system call
// the layer makes goes through this interface. PosixFileSystem is the real one;
// the tests put in forms that fail chosen calls or keep the files in memory.
// It does no buffering, no retrying and no error mapping: that is the layer's job.
#pragma once

#include <cstddef>
#include <string>

// The outcome of one call: error 0 means success and value holds the result
// (a descriptor, a byte count, st_mode for stat and fstat); otherwise error
// is the errno.
struct SysResult {
    long value = 0;
    int error = 0;

    bool ok() const { return error == 0; }
};

// The kinds of call, so that a test can fail every call of one kind.
enum class SysCall { Open, Read, Write, Sync, Close, Stat, Fstat, Truncate };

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
};

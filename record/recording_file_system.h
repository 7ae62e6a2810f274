// A FileSystem that passes every call on to another one and, while a capture
// is running, keeps a copy of the bytes each file receives or gives: for the
// instructor's record, which must hold exactly what reached the disk. It never
// changes a call or its result and makes no call of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/files/file_system.h"

// One file opened during a capture: its path as handed to the system, whether
// it was opened for writing, the bytes that were written to it (or read from
// it), and whether it was closed with no write or close failing on the way:
// a file whose write failed is cut short even if its close went well.
struct CapturedFile {
    std::string path;
    bool written = false;
    std::string bytes;
    bool closed = false;
    bool failed = false;  // a write or sync failed, or the command failed with it open
};

class RecordingFileSystem final : public FileSystem {
public:
    // inner must outlive this object.
    explicit RecordingFileSystem(FileSystem& inner) : inner_(&inner) {}

    // Starts a fresh capture; files opened before it are not followed.
    void startCapture();
    // Ends the capture and hands over its files in the order they were opened.
    std::vector<CapturedFile> stopCapture();
    bool capturing() const { return capturing_; }
    // The command is failing: every file still open is cut short, however
    // well the closing that follows goes.
    void cutShortOpenFiles();

    SysResult open(const std::string& path, int flags, unsigned mode) override;
    SysResult read(int fd, char* buffer, std::size_t size) override;
    SysResult write(int fd, const char* data, std::size_t size) override;
    SysResult sync(int fd) override;
    SysResult close(int fd) override;
    SysResult stat(const std::string& path) override { return inner_->stat(path); }
    SysResult fstat(int fd) override { return inner_->fstat(fd); }
    // A file is emptied right after its open, before anything is written, so
    // its copy, which starts empty at the open, stays as it is.
    SysResult truncate(int fd) override { return inner_->truncate(fd); }

private:
    FileSystem* inner_;
    bool capturing_ = false;
    std::vector<CapturedFile> files_;
    std::map<int, std::size_t> openFiles_;  // descriptor -> index in files_

    CapturedFile* followed(int fd);
};

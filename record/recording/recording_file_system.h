// A FileSystem that passes every call on to another one and, while a capture
// is running, keeps a copy of the bytes each file receives or gives: for the
// instructor's record, which must hold exactly what reached the disk. It never
// changes a call or its result; it tells its watcher of each file as it goes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/files/forwarding_file_system.h"

// One file opened during a capture: its path, or its name where it was opened
// below an open folder (a file written under its replacement's name carries
// the name it replaces), whether it was opened for
// writing, the bytes that were written to it (or read from it), and how far it
// got: closed with no write or close failing on the way, and, for a file
// written under a replacement's name, renamed into its place.
struct CapturedFile {
    std::string path;
    bool written = false;
    std::string bytes;
    bool closed = false;
    bool failed = false;      // a write or sync failed, or the command failed with it open
    bool replacement = false; // written under a replacement's name
    bool inPlace = false;     // that replacement was renamed over the file

    // Everything written reached the file of its name.
    bool complete() const { return closed && (!replacement || inPlace); }
};

class RecordingFileSystem final : public ForwardingFileSystem {
public:
    // inner must outlive this object.
    explicit RecordingFileSystem(FileSystem& inner) : ForwardingFileSystem(inner) {}

    // What a capture tells as it goes. Each may be empty; none may throw a
    // CommandFailure into the command.
    struct Watcher {
        // Before a file is opened for writing, with its path as the file
        // layer names it.
        std::function<void(const std::string& path)> beforeWriting;
        // A written file is complete and in its place, or a read file closed.
        std::function<void(const CapturedFile& file)> finished;
    };

    // Starts a fresh capture; files opened before it are not followed.
    void startCapture(Watcher watcher = {});
    // Ends the capture and hands over its files in the order they were opened.
    std::vector<CapturedFile> stopCapture();
    bool capturing() const { return capturing_; }
    // The command is failing: every file still open is cut short, however
    // well the closing that follows goes.
    void cutShortOpenFiles();

    SysResult open(const std::string& path, int flags, unsigned mode) override;
    SysResult openAt(int directory, const std::string& name, int flags, unsigned mode) override;
    SysResult read(int fd, char* buffer, std::size_t size) override;
    SysResult write(int fd, const char* data, std::size_t size) override;
    SysResult sync(int fd) override;
    SysResult close(int fd) override;
    SysResult renameAt(int fromDirectory, const std::string& from, int toDirectory, const std::string& to) override;

private:
    bool capturing_ = false;
    Watcher watcher_;
    std::vector<CapturedFile> files_;
    std::map<int, std::size_t> openFiles_;       // descriptor -> index in files_
    std::map<std::string, std::size_t> waiting_; // replacement path -> index, closed and not yet in place

    CapturedFile* followed(int fd);
    // Opens a file through open and follows it where it is read or created.
    template <typename Open>
    SysResult follow(const std::string& path, int flags, Open open);
};

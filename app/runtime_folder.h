// A private runtime folder for a process started without XDG_RUNTIME_DIR (a
// cron job, su, a container): Qt would make one of its own in /tmp and say so
// on standard error at every start. This makes one that only this user can
// enter, names it in the environment, and removes it when it goes. It does
// nothing where the variable is set.
#pragma once

#include <string>

class FileSystem;

class PrivateRuntimeFolder {
public:
    // The file system must outlive this object.
    explicit PrivateRuntimeFolder(FileSystem& files);
    ~PrivateRuntimeFolder();
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    // The folder made; empty where none was needed or none could be made.
    const std::string& folder() const { return folder_; }

private:
    FileSystem* files_;
    std::string folder_;
};

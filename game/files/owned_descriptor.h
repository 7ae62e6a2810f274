// One open descriptor and the file system it was opened through, closed when
// it goes: a folder walked down to one name at a time, or a file read and
// let go. It opens nothing itself; a failed close is told only where asked.
#pragma once

#include <utility>

#include "game/files/file_system.h"
#include "game/files/retry_interrupted.h"

class OwnedDescriptor {
public:
    OwnedDescriptor() = default;
    // Takes fd over; system must outlive this object.
    OwnedDescriptor(FileSystem& system, int fd) : system_(&system), fd_(fd) {}
    OwnedDescriptor(OwnedDescriptor&& other) noexcept : system_(other.system_), fd_(std::exchange(other.fd_, -1)) {}
    OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept
    {
        std::swap(system_, other.system_);
        std::swap(fd_, other.fd_);
        return *this;
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    ~OwnedDescriptor() { reset(); }

    explicit operator bool() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Gives the descriptor up to be closed by the caller, who wants to know
    // how the close went.
    int release() { return std::exchange(fd_, -1); }
    // Closes it now; nothing happens where none is held.
    void reset()
    {
        if (fd_ >= 0)
            system_->close(std::exchange(fd_, -1));
    }
    // The same, for a caller that wants to know how the close went: 0, or
    // the errno (see CloseOnce). 0 where none is held.
    int close()
    {
        if (fd_ < 0)
            return 0;
        return CloseOnce(*system_, std::exchange(fd_, -1));
    }

private:
    FileSystem* system_ = nullptr;
    int fd_ = -1;
};

// A FileSystem that serves chosen paths, opened for reading, from bytes in
// memory and passes every other call on: a replayed round reads the recorded
// parameters and balance file this way, while the instructor's own balance
// file and the disk stay untouched. It serves no writes from memory.
#pragma once

#include <map>
#include <string>

#include "game/files/forwarding_file_system.h"

class InputOverlayFileSystem final : public ForwardingFileSystem {
public:
    // inner must outlive this object; files maps a path to its bytes.
    InputOverlayFileSystem(FileSystem& inner, std::map<std::string, std::string> files);

    SysResult open(const std::string& path, int flags, unsigned mode) override;
    SysResult read(int fd, char* buffer, std::size_t size) override;
    SysResult write(int fd, const char* data, std::size_t size) override;
    SysResult sync(int fd) override;
    SysResult close(int fd) override;
    SysResult fstat(int fd) override;
    SysResult truncate(int fd) override;

private:
    struct OpenInput {
        const std::string* bytes;
        std::size_t position;
    };

    std::map<std::string, std::string> files_;
    std::map<int, OpenInput> open_;
    int nextDescriptor_ = FirstDescriptor;

    // Far above any descriptor the system hands out to this process.
    static constexpr int FirstDescriptor = 1 << 24;
};

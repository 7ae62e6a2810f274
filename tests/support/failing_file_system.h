// A file-system seam for tests that fails chosen calls with a chosen errno and
// counts every call by kind. It passes the calls it does not fail on to
// another FileSystem (its own PosixFileSystem unless one is given).
// It has no notion of paths or timing beyond call numbers and kinds.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/files/file_system.h"
#include "game/files/posix_file_system.h"

class FailingFileSystem final : public FileSystem {
public:
    // Passes calls on to a PosixFileSystem of its own.
    FailingFileSystem();
    // Passes calls on to inner, which must outlive this object.
    explicit FailingFileSystem(FileSystem& inner);

    // Fails call number `number` (1-based, every kind counted together from
    // the last resetCounts) with errno `error`.
    void failCall(int number, int error);
    // Fails call number `number` of one kind (1-based, that kind counted alone).
    void failCall(SysCall kind, int number, int error);
    // Fails every call of one kind from now on. Beware EINTR here: the layer
    // retries it, so every call of that kind would then loop for ever.
    void failEvery(SysCall kind, int error);
    // Forgets every planned failure; the counts stay.
    void clearFailures();

    // Calls made so far (failed ones included), per kind and in all.
    int calls(SysCall kind) const;
    int totalCalls() const;
    // Every call's kind in order, failed ones included.
    const std::vector<SysCall>& log() const { return log_; }
    // Starts the counts, the log and the call numbers of failCall afresh.
    void resetCounts();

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

private:
    struct PlannedFailure {
        bool anyKind;
        SysCall kind;
        int number; // 0 for every call of the kind
        int error;
    };

    std::unique_ptr<PosixFileSystem> own_;
    FileSystem* inner_;
    std::vector<PlannedFailure> planned_;
    std::array<int, SysCallKinds> counts_{};
    std::vector<SysCall> log_;

    // Counts the call and returns the errno it is to fail with, or 0.
    int count(SysCall kind);
};

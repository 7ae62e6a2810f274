// Moves the process into a directory for one test and back when it ends,
// however it ends. The balance file has no drive in its name, so the tests
// that touch it run in a scratch working directory of their own.
#pragma once

#include <filesystem>

class WorkingDirectoryGuard {
public:
    explicit WorkingDirectoryGuard(const std::filesystem::path& directory) : previous_(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    ~WorkingDirectoryGuard() { std::filesystem::current_path(previous_); }
    WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
    WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

private:
    std::filesystem::path previous_;
};

// A temporary directory for one test, made fresh under $TMPDIR (or /tmp) and
// removed with everything in it when the object goes. Plus two helpers that
// read and write a whole file's bytes without any of the game's file layer.
#pragma once

#include <string>

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // The directory's absolute path, without a trailing "/".
    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string file(const std::string& name) const;
    // Makes a subdirectory (for example the disk directory) and returns its path.
    std::string makeDirectory(const std::string& name) const;

private:
    std::string path_;
};

// The whole file's bytes; throws std::runtime_error if it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Creates or replaces the file with exactly these bytes; throws on failure.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Whether anything (file or directory) exists at path.
bool PathExists(const std::string& path);
// Makes a socket's name at path, bound and then closed (the name stays, with
// nothing listening behind it); throws on failure.
void MakeSocket(const std::string& path);

// What all text files of a game share: the seam to the operating system, the
// directory that stands for drive a:, and the one pending file error code that
// CheckIo reports. It opens no file itself; TextFileHandle does that.
#pragma once

#include <fcntl.h>
#include <optional>
#include <string>

#include "game/files/command_failure.h"
#include "game/files/disk_locator.h"
#include "game/files/file_system.h"
#include "game/files/owned_descriptor.h"

// The layer's own error codes, beside the operating system's numbers.
namespace FileErrorCode {
inline constexpr int FileNotFound = 2;
inline constexpr int InvalidFilename = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int NotOpen = 103;
inline constexpr int NotOpenForReading = 104;
inline constexpr int NotOpenForWriting = 105;
inline constexpr int InvalidNumericInput = 106;
// The name is a FIFO, a device or a socket: the game reads and writes only
// regular files, and one of those could block a command or never end.
inline constexpr int NotARegularFile = 107;
// A folder that is not empty stands where a file is written anew first: it
// is no leftover of the program's, and only the operator may remove it.
inline constexpr int FolderInTheWay = 108;
// A file read is longer than any file the game reads (MaxGameFileBytes): no
// file the program wrote, and not read on.
inline constexpr int FileTooLarge = 109;
// Drive a: holds no disk: none was mounted, or the operator gave up waiting.
inline constexpr int NoDisk = 152;
} // namespace FileErrorCode

// The failure CheckIo raises: the code and the operator's text for it.
class FileFailure : public CommandFailure {
public:
    explicit FileFailure(int code);
    // For an operating-system error whose number is also one of the layer's
    // codes (EIO is 5): the text is given, not looked up.
    FileFailure(int code, const std::string& message);

    int code() const { return code_; }
    // The system's error number where the text is one ("I/O error 21"), for
    // the system's own words beside it; 0 where the text says it all.
    int systemError() const { return systemError_; }
    void setSystemError(int error) { systemError_ = error; }

    // The file the failed statement concerns: its name as the game gave it
    // and the path handed to the operating system. Both are empty when the
    // failure concerns no file the layer knows of.
    const std::string& fileName() const { return fileName_; }
    const std::string& path() const { return path_; }
    // What is wrong at the path, where that says more than the text ("a link,
    // not a folder"); empty otherwise.
    const std::string& note() const { return note_; }
    void setFile(std::string name, std::string path, std::string note = {})
    {
        fileName_ = std::move(name);
        path_ = std::move(path);
        note_ = std::move(note);
    }

    // "File not found", "Invalid filename", ..., "Not a regular file", or
    // "I/O error %d".
    static std::string messageFor(int code);

private:
    int code_;
    int systemError_ = 0;
    std::string fileName_;
    std::string path_;
    std::string note_;
};

// One of the system's file names as it is opened: by name below an open
// folder where drive a:'s locator opened one, otherwise by its whole path
// from the working directory. The folder is closed with this.
struct DiskFile {
    OwnedDescriptor folder;
    std::string name; // below folder, or the whole path where there is none
    std::string path; // the path the operator is told

    int directory() const { return folder ? folder.fd() : AT_FDCWD; }
};

// Opens a file named as a DiskFile names it: by name below an open folder, or
// by its whole path with open, as every file of the game was opened before
// folders were, so that the seams that follow the files see the same calls.
SysResult OpenIn(FileSystem& system, int directory, const std::string& name, int flags, unsigned mode = 0);

class FileLayer {
public:
    FileLayer(FileSystem& system, std::string diskDirectory);

    FileSystem& system() { return *system_; }

    // The directory that names beginning with "a:" address while no locator
    // is set.
    const std::string& diskDirectory() const { return diskDirectory_; }
    void setDiskDirectory(std::string directory) { diskDirectory_ = std::move(directory); }

    // With a locator, drive a: is wherever it says at each file statement; the
    // locator must outlive the layer or be unset first.
    void setDiskLocator(DiskLocator* locator) { locator_ = locator; }
    DiskLocator* diskLocator() const { return locator_; }

    // The path of one of the system's file names, as the operator is told it
    // (a file of the game is opened through locate). Nothing when the name is
    // on drive a: and the drive has no disk; the code NoDisk, or the errno of
    // the locator's failed look at its folder, is then pending with that
    // folder as its path.
    std::optional<std::string> resolve(const std::string& name);
    // The same, with the folder the locator opened for it, if any: the name
    // is then opened below that folder, never by its path.
    std::optional<DiskFile> locate(const std::string& name);

    // The pending file error code, 0 when none is pending.
    int errorCode() const { return errorCode_; }
    // Whether the pending failure is the layer's own code, not an errno of
    // the same number.
    bool pending(int code) const { return errorCode_ == code && !errorIsSystemNumber_; }
    // Records one of the layer's codes; a later failure overwrites an earlier
    // one. The name and the path say which file it concerns, if any.
    void record(int code, const std::string& name = {}, const std::string& path = {}, const std::string& note = {})
    {
        errorCode_ = code;
        errorIsSystemNumber_ = false;
        errorName_ = name;
        errorPath_ = path;
        errorNote_ = note;
    }
    // Records a failed system call on the given path: under 2 to 5 for the
    // conditions that have their own text, under Linux's errno otherwise. The
    // errno's text is "I/O error %d" even where the number is one of 2 to 5,
    // so that EIO (5) never reads "File access denied".
    // The name, when given, is the game's name of the file the path belongs to.
    void recordSystemError(int error, const std::string& path, const std::string& name = {});
    void clearError() { record(0); }

    // Raises FileFailure for a pending code (resetting it to 0 first).
    void CheckIo()
    {
        if (errorCode_ != 0)
            raisePending();
    }

    // The directory that holds a path: "." for a bare name, "/" for "/name".
    static std::string containingDirectory(const std::string& path);

private:
    FileSystem* system_;
    std::string diskDirectory_;
    DiskLocator* locator_ = nullptr;
    int errorCode_ = 0;
    bool errorIsSystemNumber_ = false; // errorCode_ is an errno shown as "I/O error %d"
    std::string errorName_;            // the file the pending code concerns, if any
    std::string errorPath_;
    std::string errorNote_;

    [[noreturn]] void raisePending();

    // The condition code 2 to 5 that a failed call's errno stands for, or 0.
    // For ENOENT it looks at the folder; where that look fails, error becomes
    // the look's errno, which is then the one told.
    int conditionFor(int& error, const std::string& path);
};

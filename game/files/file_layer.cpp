// The shared part of the file layer: name mapping, the pending error code and
// the translation of Linux's error numbers into the operator's texts.
#include "game/files/file_layer.h"

#include <cerrno>
#include <sys/stat.h>

#include "game/files/retry_interrupted.h"

FileFailure::FileFailure(int code) : CommandFailure(messageFor(code)), code_(code) {}

FileFailure::FileFailure(int code, const std::string& message) : CommandFailure(message), code_(code) {}

std::string FileFailure::messageFor(int code)
{
    switch (code) {
    case FileErrorCode::FileNotFound:
        return "File not found";
    case FileErrorCode::InvalidFilename:
        return "Invalid filename";
    case FileErrorCode::TooManyOpenFiles:
        return "Too many open files";
    case FileErrorCode::AccessDenied:
        return "File access denied";
    case FileErrorCode::InvalidNumericInput:
        return "Invalid numeric input";
    case FileErrorCode::NotARegularFile:
        return "Not a regular file";
    case FileErrorCode::FolderInTheWay:
        return "A folder is in the way of the file to be written: remove it";
    case FileErrorCode::FileTooLarge:
        return "The file is larger than the program ever writes it";
    case FileErrorCode::NoDisk:
        return "No disk in drive a:";
    default:
        return "I/O error " + std::to_string(code);
    }
}

SysResult OpenIn(FileSystem& system, int directory, const std::string& name, int flags, unsigned mode)
{
    if (directory == AT_FDCWD)
        return system.open(name, flags, mode);
    return system.openAt(directory, name, flags, mode);
}

FileLayer::FileLayer(FileSystem& system, std::string diskDirectory)
    : system_(&system), diskDirectory_(std::move(diskDirectory))
{
}

std::optional<std::string> FileLayer::resolve(const std::string& name)
{
    std::optional<DiskFile> located = locate(name);
    if (!located)
        return std::nullopt;
    // The folder the locator opened is not needed for a path; one that fails
    // even its close is gone, and that is told as a file's failure would be.
    if (const int error = located->folder.close()) {
        recordSystemError(error, containingDirectory(located->path));
        return std::nullopt;
    }
    return std::move(located->path);
}

std::optional<DiskFile> FileLayer::locate(const std::string& name)
{
    bool onDisk = name.size() >= 2 && (name[0] == 'a' || name[0] == 'A') && name[1] == ':';
    DiskFile file;
    if (!onDisk) {
        file.name = name;
        file.path = name;
        return file;
    }
    std::string rest = name.substr(2);
    std::string directory = diskDirectory_;
    if (locator_ != nullptr) {
        std::optional<std::string> located = locator_->diskFolder();
        if (!located) {
            // The folder it concerns, where the locator looked for one, is
            // the operator's way to it; the file is not there yet.
            const DiskAbsence why = locator_->absence();
            if (why.error != 0)
                recordSystemError(why.error, why.folder);
            else
                record(FileErrorCode::NoDisk, {}, why.folder, why.note);
            return std::nullopt;
        }
        directory = std::move(*located);
        const int opened = locator_->takeDiskFolderDescriptor();
        if (opened >= 0)
            file.folder = OwnedDescriptor(*system_, opened);
    }
    if (directory.empty())
        file.path = rest;
    else if (directory.back() == '/')
        file.path = directory + rest;
    else
        file.path = directory + "/" + rest;
    file.name = file.folder ? rest : file.path;
    return file;
}

void FileLayer::recordSystemError(int error, const std::string& path, const std::string& name)
{
    int condition = conditionFor(error, path);
    errorCode_ = condition != 0 ? condition : error;
    errorIsSystemNumber_ = condition == 0;
    errorName_ = name;
    errorPath_ = path;
    errorNote_.clear();
}

void FileLayer::raisePending()
{
    int code = errorCode_;
    bool systemNumber = errorIsSystemNumber_;
    FileFailure failure = systemNumber ? FileFailure(code, "I/O error " + std::to_string(code)) : FileFailure(code);
    if (systemNumber)
        failure.setSystemError(code);
    failure.setFile(std::move(errorName_), std::move(errorPath_), std::move(errorNote_));
    clearError();
    throw failure;
}

int FileLayer::conditionFor(int& error, const std::string& path)
{
    switch (error) {
    case ENOENT: {
        // Linux says ENOENT both for a missing file and for a missing directory
        // on the way to it; a missing disk directory must read "Invalid filename".
        SysResult holder = RetryInterrupted([&] { return system_->stat(containingDirectory(path)); });
        if (holder.ok())
            return S_ISDIR(static_cast<mode_t>(holder.value)) ? FileErrorCode::FileNotFound
                                                              : FileErrorCode::InvalidFilename;
        if (holder.error == ENOENT || holder.error == ENOTDIR)
            return FileErrorCode::InvalidFilename;
        // The folder could not be looked at, as when a network folder has
        // gone: that failure is told, never taken for a missing file (which
        // a round would pass over as a disk without decisions).
        error = holder.error;
        return conditionFor(error, path);
    }
    case ENOTDIR:
        return FileErrorCode::InvalidFilename;
    case EMFILE:
    case ENFILE:
        return FileErrorCode::TooManyOpenFiles;
    case EACCES:
    case EPERM:
        return FileErrorCode::AccessDenied;
    default:
        return 0;
    }
}

std::string FileLayer::containingDirectory(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

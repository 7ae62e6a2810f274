// Where drive a: is at the moment: asked afresh by the file layer for every
// file statement on a name that begins with "a:". An implementation may look
// at the mounted volumes or wait for the operator to insert a disk; the file
// layer knows nothing of either and only turns "no disk" into its error code.
#pragma once

#include <optional>
#include <string>

// Why diskFolder found no disk: the folder it looked for, where it looked for
// one, and the errno of the system call that failed on that folder (0 when
// the folder is simply not there, or is no folder); note, where it helps,
// says what is in the folder's place ("a link, not a folder").
struct DiskAbsence {
    std::string folder;
    int error = 0;
    std::string note;
};

class DiskLocator {
public:
    virtual ~DiskLocator() = default;

    // The folder that stands for drive a: for the file statement about to run,
    // or nothing when there is no disk in the drive (and none is coming).
    virtual std::optional<std::string> diskFolder() = 0;
    // After diskFolder gave nothing: why. A locator that looks for no folder
    // of its own has nothing more to say than that there is no disk.
    virtual DiskAbsence absence() const { return {}; }
    // The folder the last diskFolder gave, opened, for the caller to take and
    // close: the file statement then opens its file by name below it, so that
    // no link on the way to the folder is followed and the folder cannot be
    // swapped between two calls. -1 where the folder is reached by its path.
    virtual int takeDiskFolderDescriptor() { return -1; }
};

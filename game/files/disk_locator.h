// Where drive a: is at the moment: asked afresh by the file layer for every
// file statement on a name that begins with "a:". An implementation may look
// at the mounted volumes or wait for the operator to insert a disk; the file
// layer knows nothing of either and only turns "no disk" into its error code.
#pragma once

#include <optional>
#include <string>

// Why diskFolder found no disk: the folder it looked for, where it looked for
// one, and the errno of the system call that failed on that folder (0 when
// the folder is simply not there).
struct DiskAbsence {
    std::string folder;
    int error = 0;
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
};

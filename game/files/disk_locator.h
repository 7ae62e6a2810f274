// Where drive a: is at the moment: asked afresh by the file layer for every
// file statement on a name that begins with "a:". An implementation may look
// at the mounted volumes or wait for the operator to insert a disk; the file
// layer knows nothing of either and only turns "no disk" into its error code.
#pragma once

#include <optional>
#include <string>

class DiskLocator {
public:
    virtual ~DiskLocator() = default;

    // The folder that stands for drive a: for the file statement about to run,
    // or nothing when there is no disk in the drive (and none is coming).
    virtual std::optional<std::string> diskFolder() = 0;
};

// A volume table for the tests: the mounted volumes are a list the test
// edits, standing for sticks plugged in and pulled out; folders are their own
// canonical form. Only the table changes; the folders' files stay where the
// test's file system keeps them, as a stick keeps its files when pulled.
#pragma once

#include <string>
#include <vector>

#include "game/files/volume_source.h"

class FakeVolumes final : public VolumeSource {
public:
    // Mounts a writable USB stick on the folder, after every volume so far.
    void plug(const std::string& folder, const std::string& label = "");
    // Unmounts whatever is mounted on the folder.
    void pull(const std::string& folder);

    std::vector<MountedVolume> mountedVolumes() override { return volumes; }
    std::string canonicalFolder(const std::string& path) override { return path; }

    std::vector<MountedVolume> volumes;

private:
    int mounts_ = 0;
};

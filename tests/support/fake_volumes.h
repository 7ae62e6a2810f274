// A volume table for the tests: the mounted volumes are a list the test edits,
// as sticks plugged in and pulled out; folders are their own canonical form,
// readable unless the test says otherwise. Only the table changes; the files
// stay where the test's file system keeps them, as on a pulled stick.
#pragma once

#include <map>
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
    int folderProblem(const std::string& path) override
    {
        const auto found = folderProblems.find(path);
        return found == folderProblems.end() ? 0 : found->second;
    }

    std::vector<MountedVolume> volumes;
    // The errno of folderProblem for a path; 0 for those not named.
    std::map<std::string, int> folderProblems;

private:
    int mounts_ = 0;
};

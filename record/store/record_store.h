// The instructor's record as files and folders. Everything below one folder
// that the user chose (the record's root, or the folder given to --replay) is
// reached from it one name at a time without following a link, read only as
// a regular file and only up to a size, and written only under a fresh name
// that is then renamed into place, so that nothing read or written there can
// lead out of it, block or grow without bound. It knows nothing of what the
// files hold.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/files/owned_descriptor.h"

class RecordStore {
public:
    // system must outlive the store. base is taken as the user gave it: a
    // link on the way to it is the user's own choice and is followed.
    RecordStore(FileSystem& system, std::string base);

    const std::string& base() const { return base_; }
    // The file system it reaches the record through, for a file the record's
    // readers write elsewhere, such as an export.
    FileSystem& system() const { return *system_; }

    // The path of a name in a folder of the store.
    static std::string join(const std::string& folder, const std::string& name);

    // The bytes of the file at path, or nothing where it or a folder on the
    // way to it does not exist. Throws RecordFailure where it is not a
    // regular file (a link, a FIFO, a device, a folder), where it holds more
    // than limit bytes and where reading it fails.
    std::optional<std::string> read(const std::string& path, std::size_t limit) const;

    // The names of the folders (not links to folders) in the folder at path;
    // none where it does not exist.
    std::vector<std::string> folders(const std::string& path) const;
    // Every name in the folder at path, files and folders alike, sorted:
    // what a look for a change compares; none where it does not exist.
    std::vector<std::string> entries(const std::string& path) const;

    // Makes the base folder, and the folders above it, where they are missing.
    void makeBase() const;
    // Makes a new folder at path; false where the name is taken already.
    bool makeFolder(const std::string& path) const;
    // Writes the bytes under a fresh name in the folder of path and renames
    // that file over path, so that a reader finds the old file or the new
    // one, never a part.
    void replace(const std::string& path, const std::string& bytes) const;
    // Commits everything written to the file system that holds the record.
    void syncAll() const;
    // Takes the exclusive lock of the folder at path, held until the
    // descriptor goes (or the program ends): nothing where another program
    // holds it. A file system that has no locks gives the folder unlocked.
    // Throws RecordFailure where the folder cannot be opened.
    std::optional<OwnedDescriptor> lockFolder(const std::string& path) const;

private:
    FileSystem* system_;
    std::string base_;

    // The names from the base down to path; throws where path is not below it.
    std::vector<std::string> namesBelow(const std::string& path) const;
    // Opens the base and walks down count of the names; an empty descriptor
    // where one of them does not exist.
    OwnedDescriptor openFolder(const std::vector<std::string>& names, std::size_t count) const;
    // The names in the open folder at path, as listed.
    std::vector<std::string> listed(const OwnedDescriptor& folder, const std::string& path) const;
};

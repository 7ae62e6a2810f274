/*
 * Turns a path under the base into single names, walks them down from folder to folder by open
 * descriptors, and does each read, listing, write or lock relative to the folder reached. Methods
 * that take a path pass it through namesBelow first, then openFolder; those that work on an entry
 * stop at its parent and use the last name themselves. A missing folder gives an empty descriptor,
 * which readers answer with nothing and writers with a RecordFailure. No descriptor is kept
 * between calls, so each one walks from the base again.
 */
#include "record/store/record_store.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

#include "game/files/file_system.h"
#include "game/files/replacement_path.h"
#include "game/files/retry_interrupted.h"
#include "record/store/record_failure.h"

namespace {

// The process's umask may take bits away from both modes, as with any POSIX create.
constexpr unsigned FolderMode = 0755;
constexpr unsigned FileMode = 0644;

// Every open below the base: never through a link, never waiting on a FIFO,
// never making a terminal the controlling one.
constexpr int Below = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The operator's text for a failed call, as the game's files word it.
std::string SystemText(int error)
{
    // Both refusals get one text; any other error shows its bare number, so 5 reads "I/O error 5".
    if (error == EACCES || error == EPERM)
        return "File access denied";
    return "I/O error " + std::to_string(error);
}

// Why the record could not be written, as the notice after a command says it.
RecordFailure WriteFailure(const std::string& what, const std::string& path, int error)
{
    // The path goes in twice: inside the text, as in "cannot write /r/a (No space left on
    // device)", and as the failure's own path.
    return RecordFailure(what + " " + path + " (" + std::strerror(error) + ")", path);
}

const char* const NotARegularFile = "Not a regular file";
const char* const NotAFolder = "Not a regular folder";

} // namespace

RecordStore::RecordStore(FileSystem& system, std::string base) : system_(&system), base_(std::move(base))
{
    // namesBelow adds its own slash, so "/data/r//" must become "/data/r" or no path with a single
    // slash would match. The size test keeps "/" from becoming empty.
    while (base_.size() > 1 && base_.back() == '/')
        base_.pop_back();
}

std::string RecordStore::join(const std::string& folder, const std::string& name)
{
    // A folder that ends in a slash, such as the base "/", gets no second one.
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::vector<std::string> RecordStore::namesBelow(const std::string& path) const
{
    std::vector<std::string> names;
    // No names means the base itself: listing and locking accept that, read and replace refuse it,
    // and makeFolder reports it as taken.
    if (path == base_)
        return names;
    // The closing slash keeps a sibling out: with the base "/r", the path "/r2/a" does not start
    // with "/r/" and is refused.
    const std::string prefix = base_ == "/" ? base_ : base_ + "/";
    if (!path.starts_with(prefix))
        throw RecordFailure("Not a file of the instructor's record", path);
    std::size_t start = prefix.size();
    // With the base "/r", "/r/a//b/" gives "a" and "b", since doubled and trailing slashes leave
    // empty names that are skipped. The last name ends at path.size(), which puts start one past
    // it and ends the loop.
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        std::string name = path.substr(start, slash - start);
        start = slash + 1;
        if (name.empty())
            continue;
        // ".." would climb out of the base even though each step refuses links, so it is refused
        // before anything is opened.
        if (name == "." || name == "..")
            throw RecordFailure("Not a file of the instructor's record", path);
        names.push_back(std::move(name));
    }
    return names;
}

OwnedDescriptor RecordStore::openFolder(const std::vector<std::string>& names, std::size_t count) const
{
    // Opened without O_NOFOLLOW, unlike every step below it, because the base may be reached
    // through a link.
    const SysResult opened =
        RetryInterrupted([&] { return system_->open(base_, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
    if (!opened.ok()) {
        if (opened.error == ENOENT)
            return OwnedDescriptor();
        throw RecordFailure(opened.error == ENOTDIR ? NotAFolder : SystemText(opened.error), base_);
    }
    OwnedDescriptor folder(*system_, static_cast<int>(opened.value));
    std::string path = base_;
    for (std::size_t i = 0; i < count; ++i) {
        path = join(path, names[i]);
        // Relative to the descriptor of the folder before, so a folder renamed or swapped for a
        // link meanwhile cannot redirect the steps already taken. That descriptor must stay open
        // until this call returns.
        const SysResult next =
            RetryInterrupted([&] { return system_->openAt(folder.fd(), names[i], O_RDONLY | O_DIRECTORY | Below, 0); });
        if (!next.ok()) {
            if (next.error == ENOENT)
                return OwnedDescriptor();
            // Systems differ in which of the two errors a link gives when O_NOFOLLOW meets
            // O_DIRECTORY; a plain file gives ENOTDIR. The failure names the step that stopped the
            // walk, not the whole path asked for.
            if (next.error == ELOOP || next.error == ENOTDIR)
                throw RecordFailure(NotAFolder, path);
            throw RecordFailure(SystemText(next.error), path);
        }
        folder = OwnedDescriptor(*system_, static_cast<int>(next.value));
    }
    return folder;
}

std::optional<std::string> RecordStore::read(const std::string& path, std::size_t limit) const
{
    const std::vector<std::string> names = namesBelow(path);
    if (names.empty())
        throw RecordFailure(NotARegularFile, path);
    const OwnedDescriptor folder = openFolder(names, names.size() - 1);
    if (!folder)
        return std::nullopt;
    const SysResult opened =
        RetryInterrupted([&] { return system_->openAt(folder.fd(), names.back(), O_RDONLY | Below, 0); });
    if (!opened.ok()) {
        if (opened.error == ENOENT)
            return std::nullopt;
        // A link (ELOOP) and whatever no plain open can reach (ENXIO) are no
        // regular files; the rest is the system's own failure.
        if (opened.error == ELOOP || opened.error == ENXIO)
            throw RecordFailure(NotARegularFile, path);
        throw RecordFailure(SystemText(opened.error), path);
    }
    const OwnedDescriptor file(*system_, static_cast<int>(opened.value));
    // Asked of the open descriptor and not of the name, so what is checked is what is then read.
    // The open itself lets a folder or a FIFO through, and this test stops them.
    const SysResult status = RetryInterrupted([&] { return system_->fstat(file.fd()); });
    if (!status.ok())
        throw RecordFailure(SystemText(status.error), path);
    if (!S_ISREG(static_cast<mode_t>(status.value)))
        throw RecordFailure(NotARegularFile, path);

    // One byte more than the limit tells a file that is too large, without
    // ever holding more than that.
    std::string bytes(limit + 1, '\0');
    std::size_t size = 0;
    // One read may return less than asked, so it goes on until the end of the file or a full
    // buffer. With a limit of 10 the buffer holds 11: a file of 10 bytes ends at a read of 0 and
    // is accepted, a longer one fills all 11 and is refused below.
    while (size < bytes.size()) {
        const SysResult got =
            RetryInterrupted([&] { return system_->read(file.fd(), bytes.data() + size, bytes.size() - size); });
        if (!got.ok())
            throw RecordFailure(SystemText(got.error), path);
        if (got.value == 0)
            break;
        size += static_cast<std::size_t>(got.value);
    }
    if (size > limit) {
        const std::size_t slash = path.rfind('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        throw RecordFailure(name + " is larger than the program ever writes it", path);
    }
    bytes.resize(size);
    return bytes;
}

std::vector<std::string> RecordStore::listed(const OwnedDescriptor& folder, const std::string& path) const
{
    std::vector<std::string> found;
    const SysResult listing = RetryInterrupted([&] { return system_->listDirectory(folder.fd(), found); });
    if (!listing.ok())
        throw RecordFailure(SystemText(listing.error), path);
    return found;
}

std::vector<std::string> RecordStore::entries(const std::string& path) const
{
    const std::vector<std::string> below = namesBelow(path);
    const OwnedDescriptor folder = openFolder(below, below.size());
    if (!folder)
        return {};
    std::vector<std::string> found = listed(folder, path);
    // Sorted because the order of a listing is up to the file system, and two looks at an
    // unchanged folder must compare equal. folders() leaves the listed order as it is.
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::string> RecordStore::folders(const std::string& path) const
{
    const std::vector<std::string> names = namesBelow(path);
    const OwnedDescriptor folder = openFolder(names, names.size());
    std::vector<std::string> found;
    if (!folder)
        return found;
    for (const std::string& entry : listed(folder, path)) {
        // Opened, not looked at by name: a link or a file fails here, and so
        // never counts as a folder of the record.
        const SysResult opened =
            RetryInterrupted([&] { return system_->openAt(folder.fd(), entry, O_RDONLY | O_DIRECTORY | Below, 0); });
        // Any failure leaves the entry out without a word, a folder that may not be opened
        // included.
        if (!opened.ok())
            continue;
        system_->close(static_cast<int>(opened.value));
        found.push_back(entry);
    }
    return found;
}

void RecordStore::makeBase() const
{
    // Starts past the leading slash of an absolute path, whose first piece would otherwise be an
    // empty name. "/a/b" makes "/a", then "/a/b"; "a/b" makes "a", then "a/b".
    std::size_t slash = base_.starts_with('/') ? 1 : 0;
    for (;;) {
        slash = base_.find('/', slash);
        const std::string folder = slash == std::string::npos ? base_ : base_.substr(0, slash);
        const SysResult made = system_->makeDirectoryAt(AT_FDCWD, folder, FolderMode);
        // EEXIST is the usual case for the upper folders. It also lets a plain file of that name
        // pass; openFolder refuses that later, when the base is opened.
        if (!made.ok() && made.error != EEXIST)
            throw WriteFailure("cannot make the folder", folder, made.error);
        if (slash == std::string::npos)
            return;
        ++slash;
    }
}

bool RecordStore::makeFolder(const std::string& path) const
{
    const std::vector<std::string> names = namesBelow(path);
    if (names.empty())
        return false;
    // Only the last name is made. A missing parent is a failure here, not something to create on
    // the way.
    const OwnedDescriptor parent = openFolder(names, names.size() - 1);
    if (!parent)
        throw WriteFailure("cannot make the folder", path, ENOENT);
    const SysResult made = system_->makeDirectoryAt(parent.fd(), names.back(), FolderMode);
    if (made.ok())
        return true;
    if (made.error == EEXIST)
        return false;
    throw WriteFailure("cannot make the folder", path, made.error);
}

void RecordStore::replace(const std::string& path, const std::string& bytes) const
{
    const std::vector<std::string> names = namesBelow(path);
    if (names.empty())
        throw RecordFailure(NotARegularFile, path);
    // Held to the end, so that the fresh file, the rename and the clean-up all happen in one
    // folder. A rename replaces the target in one step only within a file system.
    const OwnedDescriptor parent = openFolder(names, names.size() - 1);
    if (!parent)
        throw WriteFailure("cannot write", path, ENOENT);
    const std::string& name = names.back();
    const std::string fresh = ReplacementPath(name);
    // A replacement left by a program that was stopped goes first; O_EXCL
    // then makes sure that what is written is a new file of this program's.
    system_->unlinkAt(parent.fd(), fresh, 0);
    const SysResult opened = RetryInterrupted(
        [&] { return system_->openAt(parent.fd(), fresh, O_WRONLY | O_CREAT | O_EXCL | Below, FileMode); });
    if (!opened.ok())
        throw WriteFailure("cannot write", path, opened.error);
    OwnedDescriptor file(*system_, static_cast<int>(opened.value));
    int error = WriteAll(*system_, file.fd(), bytes.data(), bytes.size());
    // A close that fails may have lost what was written (a full disk seen
    // late); EINTR has released the descriptor and lost nothing.
    const SysResult closed = system_->close(file.release());
    // An earlier write error is kept, as it is the cause to report.
    if (error == 0 && !closed.ok() && closed.error != EINTR)
        error = closed.error;
    // Renamed only once every byte is written and the close has succeeded; until then the old file
    // stands untouched under its name. Nothing here forces the bytes to the disk, which is left to
    // syncAll.
    if (error == 0) {
        const SysResult renamed =
            RetryInterrupted([&] { return system_->renameAt(parent.fd(), fresh, parent.fd(), name); });
        if (renamed.ok())
            return;
        error = renamed.error;
    }
    system_->unlinkAt(parent.fd(), fresh, 0);
    throw WriteFailure("cannot write", path, error);
}

void RecordStore::syncAll() const
{
    // With no base there is nothing written to commit, so this returns without a failure.
    const OwnedDescriptor base = openFolder({}, 0);
    if (!base)
        return;
    const SysResult synced = RetryInterrupted([&] { return system_->syncFileSystem(base.fd()); });
    if (!synced.ok())
        throw WriteFailure("cannot commit to the disk", base_, synced.error);
}

std::optional<OwnedDescriptor> RecordStore::lockFolder(const std::string& path) const
{
    OwnedDescriptor folder = openFolder(namesBelow(path), namesBelow(path).size());
    // A missing folder throws here, unlike in the readers, because an empty result already means
    // that another program holds the lock.
    if (!folder)
        throw RecordFailure(NotAFolder, path);
    const SysResult locked = RetryInterrupted([&] { return system_->lock(folder.fd()); });
    if (locked.ok())
        return folder;
    // The lock is tried without waiting. On this return the descriptor closes with its scope,
    // while a successful one moves it to the caller, who holds the lock for as long as it stays
    // open.
    if (locked.error == EWOULDBLOCK)
        return std::nullopt;
    // A network folder without locks is locked as well as it can be: not at all.
    if (locked.error == ENOLCK || locked.error == EINVAL || locked.error == EOPNOTSUPP)
        return folder;
    throw RecordFailure(SystemText(locked.error), path);
}

// Failures are decided before the call is passed on, so a failed call never
// reaches the inner file system; close is the exception, because Linux
// releases the descriptor even when close reports a failure.
#include "tests/support/failing_file_system.h"

// Stands in front of a file system and makes chosen calls fail with a chosen error, while the rest
// pass through. Each operation first goes through count, which records the call and looks for a
// planned failure; a nonzero answer is returned as {-1, error}, and zero lets the call go on to
// inner_. Failures are planned beforehand, and their numbers refer to the calls since the last
// resetCounts. When no file system is given, the object owns a PosixFileSystem, and own_ must be
// initialized before inner_ points to it.
FailingFileSystem::FailingFileSystem() : own_(std::make_unique<PosixFileSystem>()), inner_(own_.get()) {}

// The given file system is only borrowed and must outlive this object; own_ stays empty.
FailingFileSystem::FailingFileSystem(FileSystem& inner) : inner_(&inner) {}

// The number counts calls of all kinds together, starting at 1. SysCall::Open only fills the
// field, since count ignores the kind when anyKind is set.
void FailingFileSystem::failCall(int number, int error)
{
    planned_.push_back({true, SysCall::Open, number, error});
}

// Here the number counts calls of this kind alone, starting at 1; a 0 would act like failEvery.
void FailingFileSystem::failCall(SysCall kind, int number, int error)
{
    planned_.push_back({false, kind, number, error});
}

// Number 0 stands for every call, which is free for this use because a call is counted before it
// is looked up and so has at least number 1.
void FailingFileSystem::failEvery(SysCall kind, int error)
{
    planned_.push_back({false, kind, 0, error});
}

// Drops the plans but not the counts, so a failure planned next is still numbered from the last
// resetCounts.
void FailingFileSystem::clearFailures()
{
    planned_.clear();
}

int FailingFileSystem::calls(SysCall kind) const
{
    return counts_[static_cast<std::size_t>(kind)];
}

int FailingFileSystem::totalCalls() const
{
    return static_cast<int>(log_.size());
}

// Plans stay in force, so one that has already struck can strike again once the numbering
// restarts.
void FailingFileSystem::resetCounts()
{
    counts_.fill(0);
    log_.clear();
}

// After an open and two writes, failCall(3, e) and failCall(SysCall::Write, 2, e) both mean the
// second write. If several plans match, the one made first supplies the error.
int FailingFileSystem::count(SysCall kind)
{
    ++counts_[static_cast<std::size_t>(kind)];
    log_.push_back(kind);
    int total = totalCalls();
    int ofKind = calls(kind);
    for (const PlannedFailure& failure : planned_) {
        if (failure.anyKind && failure.number == total)
            return failure.error;
        if (!failure.anyKind && failure.kind == kind && (failure.number == 0 || failure.number == ofKind))
            return failure.error;
    }
    // Zero means no failure, so a plan made with error 0 has no effect beyond hiding later plans
    // for the same call.
    return 0;
}

SysResult FailingFileSystem::open(const std::string& path, int flags, unsigned mode)
{
    if (int error = count(SysCall::Open))
        return {-1, error};
    return inner_->open(path, flags, mode);
}

SysResult FailingFileSystem::read(int fd, char* buffer, std::size_t size)
{
    if (int error = count(SysCall::Read))
        return {-1, error};
    return inner_->read(fd, buffer, size);
}

SysResult FailingFileSystem::write(int fd, const char* data, std::size_t size)
{
    if (int error = count(SysCall::Write))
        return {-1, error};
    return inner_->write(fd, data, size);
}

SysResult FailingFileSystem::sync(int fd)
{
    if (int error = count(SysCall::Sync))
        return {-1, error};
    return inner_->sync(fd);
}

SysResult FailingFileSystem::close(int fd)
{
    int error = count(SysCall::Close);
    SysResult closed = inner_->close(fd);
    // A planned error replaces the result of the real close, whatever that was.
    if (error != 0)
        return {-1, error};
    return closed;
}

SysResult FailingFileSystem::stat(const std::string& path)
{
    if (int error = count(SysCall::Stat))
        return {-1, error};
    return inner_->stat(path);
}

SysResult FailingFileSystem::fstat(int fd)
{
    if (int error = count(SysCall::Fstat))
        return {-1, error};
    return inner_->fstat(fd);
}

SysResult FailingFileSystem::truncate(int fd)
{
    if (int error = count(SysCall::Truncate))
        return {-1, error};
    return inner_->truncate(fd);
}

// Counted as an Open, so it shares its numbering with open.
SysResult FailingFileSystem::openAt(int directory, const std::string& name, int flags, unsigned mode)
{
    if (int error = count(SysCall::Open))
        return {-1, error};
    return inner_->openAt(directory, name, flags, mode);
}

SysResult FailingFileSystem::makeDirectoryAt(int directory, const std::string& name, unsigned mode)
{
    if (int error = count(SysCall::MakeDirectory))
        return {-1, error};
    return inner_->makeDirectoryAt(directory, name, mode);
}

SysResult FailingFileSystem::renameAt(int fromDirectory, const std::string& from, int toDirectory,
                                      const std::string& to)
{
    if (int error = count(SysCall::Rename))
        return {-1, error};
    return inner_->renameAt(fromDirectory, from, toDirectory, to);
}

SysResult FailingFileSystem::unlinkAt(int directory, const std::string& name, int flags)
{
    if (int error = count(SysCall::Unlink))
        return {-1, error};
    return inner_->unlinkAt(directory, name, flags);
}

// On a planned failure, names is left untouched.
SysResult FailingFileSystem::listDirectory(int directory, std::vector<std::string>& names)
{
    if (int error = count(SysCall::ListDirectory))
        return {-1, error};
    return inner_->listDirectory(directory, names);
}

SysResult FailingFileSystem::syncFileSystem(int fd)
{
    if (int error = count(SysCall::SyncFileSystem))
        return {-1, error};
    return inner_->syncFileSystem(fd);
}

// Shares the Stat numbering with stat, whereas fstat has a kind of its own. A planned failure
// leaves status unfilled.
SysResult FailingFileSystem::statAt(int directory, const std::string& name, int flags, FileStatus& status)
{
    if (int error = count(SysCall::Stat))
        return {-1, error};
    return inner_->statAt(directory, name, flags, status);
}

SysResult FailingFileSystem::lock(int fd)
{
    if (int error = count(SysCall::Lock))
        return {-1, error};
    return inner_->lock(fd);
}

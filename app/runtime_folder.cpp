#include "app/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <vector>

#include <QByteArray>
#include <QtGlobal>

#include "game/files/file_system.h"
#include "game/files/owned_descriptor.h"
#include "game/files/retry_interrupted.h"

namespace {

// Only its owner may enter it, as Qt requires of a runtime folder.
constexpr unsigned PrivateMode = 0700;

// Names tried before giving up: a clash is as good as impossible.
constexpr int Attempts = 100;

std::string RandomName()
{
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device source;
    std::string name = "hotelsim-runtime-";
    for (int i = 0; i < 12; ++i)
        name += Letters[source() % (sizeof Letters - 1)];
    return name;
}

} // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder(FileSystem& files) : files_(&files)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray temporary = qgetenv("TMPDIR");
    const std::string base = temporary.isEmpty() ? std::string("/tmp") : temporary.toStdString();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // A new name each time, made by mkdir: nothing someone else made is
        // ever taken for it.
        const std::string folder = base + "/" + RandomName();
        const SysResult made = RetryInterrupted([&] { return files.makeDirectoryAt(AT_FDCWD, folder, PrivateMode); });
        if (made.error == EEXIST)
            continue;
        if (!made.ok())
            return;
        folder_ = folder;
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder_));
        return;
    }
}

PrivateRuntimeFolder::~PrivateRuntimeFolder()
{
    if (folder_.empty())
        return;
    // What Qt left in it goes with it; the folder holds no folders of its own.
    const SysResult opened = files_->open(folder_, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0);
    if (opened.ok()) {
        const OwnedDescriptor folder(*files_, static_cast<int>(opened.value));
        std::vector<std::string> names;
        if (files_->listDirectory(folder.fd(), names).ok()) {
            for (const std::string& name : names)
                files_->unlinkAt(folder.fd(), name, 0);
        }
    }
    files_->unlinkAt(AT_FDCWD, folder_, AT_REMOVEDIR);
    qunsetenv("XDG_RUNTIME_DIR");
}

#include "app/runtime_folder.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#include "game/files/file_system.h"
#include "game/files/retry_interrupted.h"

namespace {

// Only its owner may enter it, as Qt requires of a runtime folder.
constexpr unsigned PrivateMode = 0700;

} // namespace

void UsePrivateRuntimeFolder(FileSystem& files)
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray temporary = qgetenv("TMPDIR");
    const std::string base = temporary.isEmpty() ? std::string("/tmp") : temporary.toStdString();
    const unsigned user = ::getuid();
    const std::string folder = base + "/hotelsim-runtime-" + std::to_string(user);
    const SysResult made = RetryInterrupted([&] { return files.makeDirectoryAt(AT_FDCWD, folder, PrivateMode); });
    if (!made.ok()) {
        // Taken again only where it is what this program makes: the user's
        // own folder, no link, that nobody else may enter.
        FileStatus found;
        const SysResult looked =
            RetryInterrupted([&] { return files.statAt(AT_FDCWD, folder, AT_SYMLINK_NOFOLLOW, found); });
        if (made.error != EEXIST || !looked.ok() || !S_ISDIR(static_cast<mode_t>(found.mode)) || found.owner != user ||
            (found.mode & 077) != 0)
            return;
    }
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(folder));
}

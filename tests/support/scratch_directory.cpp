// Scratch directories and whole-file helpers for tests that use the real file
// system. Failures throw, so that a broken test setup is never mistaken for a
// result of the code under test.
#include "tests/support/scratch_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

ScratchDirectory::ScratchDirectory()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/hotelsim-XXXXXX";
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer that ends in
    // a null byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed: " + std::string(std::strerror(errno)));
    path_ = name.data();
}

ScratchDirectory::~ScratchDirectory()
{
    // A test may have taken permissions away; give them back so removal works.
    std::error_code ignored;
    // A directory is visited before the walk descends into it, so the permissions added here
    // already hold when its entries are read. Errors go into the ignored code because a destructor
    // must not throw.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Symbolic links are left out because permissions() follows them and would change a target
        // that may lie outside the scratch directory.
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::file(const std::string& name) const
{
    return path_ + "/" + name;
}

std::string ScratchDirectory::makeDirectory(const std::string& name) const
{
    std::string directory = file(name);
    // Makes one level only, so it throws when the parent is missing or the name is already taken.
    if (::mkdir(directory.c_str(), 0755) != 0)
        throw std::runtime_error("mkdir " + directory + " failed: " + std::strerror(errno));
    return directory;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so the check below also catches a write that fails only
    // then.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

bool PathExists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}

void MakeSocket(const std::string& path)
{
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its null byte too: with the 108 bytes of Linux, 107 characters fit
    // and 108 do not.
    const bool fits = path.size() < sizeof(address.sun_path);
    if (fits)
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Stops at the first failed condition, so bind never sees a bad descriptor or a path that was
    // not copied.
    const bool bound =
        listening >= 0 && fits && ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // Closed before the throw below, so a failed bind leaks no descriptor.
    if (listening >= 0)
        ::close(listening);
    if (!bound)
        throw std::runtime_error("cannot make a socket at " + path);
}

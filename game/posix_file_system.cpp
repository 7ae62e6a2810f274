// Placeholder until the real unit lands.
#include "game/posix_file_system.h"
#include <stdexcept>
// Each call ignores its arguments and returns the same fixed pair, -1 and 38, without reaching the
// system.
SysResult PosixFileSystem::open(const std::string&, int, unsigned) { return {-1, 38}; }
SysResult PosixFileSystem::read(int, char*, std::size_t) { return {-1, 38}; }
SysResult PosixFileSystem::write(int, const char*, std::size_t) { return {-1, 38}; }
SysResult PosixFileSystem::sync(int) { return {-1, 38}; }
SysResult PosixFileSystem::close(int) { return {-1, 38}; }
// The path is not looked up, so existing and absent files give the same result.
SysResult PosixFileSystem::stat(const std::string&) { return {-1, 38}; }

// Placeholder until the real unit lands.
#include "game/file_layer.h"
#include <stdexcept>
FileFailure::FileFailure(int code) : CommandFailure(MessageFor(code)), code_(code) {}
std::string FileFailure::MessageFor(int code) { return "I/O error " + std::to_string(code); }
// Only the address of system is kept, so it must outlive the layer.
FileLayer::FileLayer(FileSystem& system, std::string diskDirectory) : system_(&system), diskDirectory_(std::move(diskDirectory)) {}
std::string FileLayer::resolve(const std::string& name) const { return name; }
// The code is reset before the throw, so a caller that catches the failure finds nothing pending:
// a 5 is raised once, as "I/O error 5".
void FileLayer::CheckIo() { if (errorCode_ == 0) return; int code = errorCode_; errorCode_ = 0; throw FileFailure(code); }
int FileLayer::codeForSystemError(int error, const std::string&) { return error; }

// Placeholder until the real unit lands.
#include "game/text_file.h"
#include <stdexcept>
// The layer is held by address and not owned, so it must outlive the handle.
TextFileHandle::TextFileHandle(FileLayer& layer) : layer_(&layer) {}
TextFileHandle::~TextFileHandle() = default;
// Throws before name_ or mode_ changes, so isOpen() stays false for a caller that catches the
// exception.
void TextFileHandle::CreateForWriting(const std::string&) { throw std::logic_error("not built yet"); }
void TextFileHandle::OpenForReading(const std::string&) { throw std::logic_error("not built yet"); }
void TextFileHandle::WriteText(std::string_view) {}
void TextFileHandle::WriteInt32(std::int32_t) {}
void TextFileHandle::WriteInt64(std::int64_t) {}
void TextFileHandle::WriteReal(double) {}
void TextFileHandle::WriteFixed(double, int, int) {}
void TextFileHandle::WriteChar(char) {}
void TextFileHandle::EndLine() {}
void TextFileHandle::Flush() {}
// Returns empty text on every call and leaves atEnd_ unchanged, so the result cannot signal the
// end of a file.
std::string TextFileHandle::ReadLineText() { return {}; }
std::int32_t TextFileHandle::ReadInt32() { return 0; }
void TextFileHandle::SkipLine() {}
void TextFileHandle::Close() {}
void TextFileHandle::Abandon() {}

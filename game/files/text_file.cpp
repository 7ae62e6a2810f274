// The buffered text file. Writes collect in the handle's buffer and reach the
// operating system only when it is full or at Close, so a result file of a
// round costs one write; Close then puts the file in place of the old one and
// makes it and its name durable before the next notice invites the operator to
// pull the disk.
#include "game/files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include "game/files/integer_text.h"
#include "game/files/replacement_file.h"
#include "game/files/replacement_path.h"
#include "game/files/retry_interrupted.h"
#include "game/files/value_forms.h"

TextFileHandle::TextFileHandle(FileLayer& layer) : layer_(&layer) {}

TextFileHandle::~TextFileHandle()
{
    abandon();
}

void TextFileHandle::CreateForWriting(const std::string& name)
{
    if (!prepare(name))
        return;
    // Every failure is recorded against the file of the game's name (a
    // folder at it says EISDIR): the replacement is a detail of how it is
    // written. Only a folder in the replacement's way is named itself, as it
    // is what must go. Whatever else stands at the name (a link, a FIFO, a
    // socket) is replaced, never opened: the students' disks hold what they
    // like.
    ReplacementStart started = StartReplacement(layer_->system(), file_.directory(), file_.name);
    if (!started.ok())
        file_.folder.reset();
    if (started.folderInTheWay) {
        layer_->record(FileErrorCode::FolderInTheWay, {}, ReplacementPath(file_.path));
        return;
    }
    if (!started.ok()) {
        layer_->recordSystemError(started.error, file_.path, name_);
        return;
    }
    fd_ = started.fd;
    lostWrite_ = 0;
    mode_ = Mode::Writing;
}

void TextFileHandle::OpenForReading(const std::string& name)
{
    if (!prepare(name))
        return;
    // O_NOFOLLOW so that a link at the name is never opened, wherever it
    // leads (a device may act on an open); O_NONBLOCK so that a FIFO without
    // a writer cannot hold the open for ever; O_NOCTTY so that a terminal
    // named here never becomes the process's controlling terminal. None
    // changes anything for a regular file.
    SysResult opened = RetryInterrupted([&] {
        return OpenIn(layer_->system(), file_.directory(), file_.name,
                      O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    });
    if (!opened.ok()) {
        // ENXIO from an open means a device that is not there or a socket;
        // ELOOP, a link at the name: never a regular file.
        if (opened.error == ENXIO || (opened.error == ELOOP && linkAtName()))
            layer_->record(FileErrorCode::NotARegularFile, name_, file_.path);
        else
            layer_->recordSystemError(opened.error, file_.path, name_);
        releaseFolder();
        return;
    }
    const int fd = static_cast<int>(opened.value);
    if (!acceptReading(fd)) {
        releaseFolder();
        return;
    }
    fd_ = fd;
    mode_ = Mode::Reading;
}

bool TextFileHandle::linkAtName()
{
    // ELOOP is also a path with too many links on the way to the name, which
    // is told as the system's failure it is.
    FileStatus entry;
    const SysResult looked = RetryInterrupted(
        [&] { return layer_->system().statAt(file_.directory(), file_.name, AT_SYMLINK_NOFOLLOW, entry); });
    return looked.ok() && S_ISLNK(static_cast<mode_t>(entry.mode));
}

void TextFileHandle::releaseFolder()
{
    // A missing file or one that is no regular file may be passed over by the
    // caller; a folder that fails even its close is gone, and that is told.
    if (const int error = file_.folder.close())
        layer_->recordSystemError(error, FileLayer::containingDirectory(file_.path));
}

bool TextFileHandle::prepare(const std::string& name)
{
    // A handle that a failed command left open gives up its old file first.
    abandon();
    name_ = name;
    std::optional<DiskFile> located = layer_->locate(name);
    // No disk in drive a:: the layer has recorded it, and nothing is opened.
    if (!located) {
        file_ = DiskFile{};
        return false;
    }
    file_ = std::move(*located);
    position_ = 0;
    end_ = 0;
    read_ = 0;
    atEnd_ = false;
    if (buffer_.size() != BufferSize)
        buffer_.resize(BufferSize);
    return true;
}

bool TextFileHandle::acceptReading(int fd)
{
    FileSystem& system = layer_->system();
    SysResult status = RetryInterrupted([&] { return system.fstat(fd); });
    if (!status.ok()) {
        CloseOnce(system, fd);
        layer_->recordSystemError(status.error, file_.path, name_);
        return false;
    }
    const auto type = static_cast<mode_t>(status.value);
    // A directory passes, so that it fails at its first read with EISDIR as
    // it always has; the decisions file is never read, so a directory of that
    // name passes the round as before.
    if (!S_ISREG(type) && !S_ISDIR(type)) {
        CloseOnce(system, fd);
        layer_->record(FileErrorCode::NotARegularFile, name_, file_.path);
        return false;
    }
    return true;
}

bool TextFileHandle::requireWriting()
{
    if (mode_ == Mode::Writing)
        return true;
    layer_->record(FileErrorCode::NotOpenForWriting, name_, file_.path);
    return false;
}

void TextFileHandle::append(std::string_view bytes)
{
    if (!requireWriting())
        return;
    while (!bytes.empty()) {
        std::size_t count = std::min(BufferSize - position_, bytes.size());
        std::memcpy(buffer_.data() + position_, bytes.data(), count);
        position_ += count;
        bytes.remove_prefix(count);
        if (position_ < BufferSize)
            continue;
        int error = writeOut();
        if (error == 0)
            continue;
        // The file has lost bytes: Close must not put it in place.
        if (lostWrite_ == 0)
            lostWrite_ = error;
        layer_->recordSystemError(error, file_.path, name_);
    }
}

int TextFileHandle::writeOut()
{
    // The characters of a buffer that could not be written are dropped.
    const int error = WriteAll(layer_->system(), fd_, buffer_.data(), position_);
    position_ = 0;
    return error;
}

void TextFileHandle::WriteInt32(std::int32_t value)
{
    WriteInt64(value);
}

void TextFileHandle::WriteInt64(std::int64_t value)
{
    // The same digits as FormatInt64, without a string to carry them; they go
    // straight into the buffer when they fit.
    if (mode_ == Mode::Writing && BufferSize - position_ > MaxInt64Length) {
        char* end = DecimalDigits(value, buffer_.data() + position_);
        position_ = static_cast<std::size_t>(end - buffer_.data());
        return;
    }
    char digits[MaxInt64Length];
    char* end = DecimalDigits(value, digits);
    append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void TextFileHandle::WriteReal(double value)
{
    append(FormatReal(value));
}

void TextFileHandle::WriteFixed(double value, int width, int decimals)
{
    append(FormatFixed(value, width, decimals));
}

bool TextFileHandle::fill()
{
    if (atEnd_)
        return false;
    // One byte past the limit is asked for, and read, only to learn that the
    // file is longer than any file the game reads; no more is read of it.
    const std::size_t wanted = std::min(BufferSize, MaxReadBytes + 1 - read_);
    SysResult got = RetryInterrupted([&] { return layer_->system().read(fd_, buffer_.data(), wanted); });
    if (!got.ok()) {
        // A failed read is recorded and then behaves as the end of the file.
        layer_->recordSystemError(got.error, file_.path, name_);
        atEnd_ = true;
        return false;
    }
    if (got.value <= 0) {
        atEnd_ = true;
        return false;
    }
    read_ += static_cast<std::size_t>(got.value);
    if (read_ > MaxReadBytes) {
        layer_->record(FileErrorCode::FileTooLarge, name_, file_.path);
        atEnd_ = true;
        return false;
    }
    position_ = 0;
    end_ = static_cast<std::size_t>(got.value);
    return true;
}

int TextFileHandle::peekByte()
{
    if (position_ >= end_ && !fill())
        return -1;
    return static_cast<unsigned char>(buffer_[position_]);
}

std::string TextFileHandle::ReadLineText()
{
    std::string line;
    if (mode_ != Mode::Reading) {
        layer_->record(FileErrorCode::NotOpenForReading, name_, file_.path);
        return line;
    }
    while (peekByte() >= 0) {
        const char* start = buffer_.data() + position_;
        const void* carriageReturn = std::memchr(start, '\r', end_ - position_);
        std::size_t count = carriageReturn ? static_cast<const char*>(carriageReturn) - start : end_ - position_;
        line.append(start, count);
        position_ += count;
        if (carriageReturn)
            break;
    }
    return line;
}

std::int32_t TextFileHandle::ReadInt32()
{
    if (mode_ != Mode::Reading) {
        layer_->record(FileErrorCode::NotOpenForReading, name_, file_.path);
        return 0;
    }
    int byte = peekByte();
    while (byte >= 0 && byte <= ' ') {
        ++position_;
        byte = peekByte();
    }
    // Only blanks and line ends were left: 0, and no failure.
    if (byte < 0)
        return 0;
    std::string token;
    while (byte > ' ') {
        token.push_back(static_cast<char>(byte));
        ++position_;
        byte = peekByte();
    }
    std::optional<std::int32_t> value = ParseInt32(token);
    if (!value) {
        layer_->record(FileErrorCode::InvalidNumericInput, name_, file_.path);
        return 0;
    }
    return *value;
}

void TextFileHandle::SkipLine()
{
    if (mode_ != Mode::Reading) {
        layer_->record(FileErrorCode::NotOpenForReading, name_, file_.path);
        return;
    }
    for (int byte = peekByte(); byte >= 0; byte = peekByte()) {
        ++position_;
        if (byte == '\r')
            break;
    }
    if (peekByte() == '\n')
        ++position_;
}

void TextFileHandle::Close()
{
    if (mode_ == Mode::Closed) {
        layer_->record(FileErrorCode::NotOpen, name_, file_.path);
        return;
    }
    if (mode_ == Mode::Writing) {
        closeWriting();
        return;
    }
    // Closed before the call, so that nothing thrown past it leaves the
    // handle holding a descriptor the system may give to another file.
    const int fd = fd_;
    release();
    int error = CloseOnce(layer_->system(), fd);
    // The folder it was opened below goes too; a folder that fails its close
    // is a folder that is gone, as a file's is.
    const int folderError = file_.folder.close();
    if (error == 0)
        error = folderError;
    if (error != 0)
        layer_->recordSystemError(error, file_.path, name_);
}

void TextFileHandle::closeWriting()
{
    // A buffer lost earlier is the file's first failure; otherwise the last
    // write-out's.
    int error = lostWrite_ != 0 ? lostWrite_ : writeOut();
    const int fd = fd_;
    release();
    ReplacementEnd ended = FinishReplacement(layer_->system(), fd, file_.directory(), file_.name, error);
    const int folderError = file_.folder.close();
    if (ended.directoryError == 0)
        ended.directoryError = folderError;
    if (ended.error != 0) {
        layer_->recordSystemError(ended.error, file_.path, name_);
        return;
    }
    // The directory is no file of the game: only its path is known.
    if (ended.directoryError != 0)
        layer_->recordSystemError(ended.directoryError, FileLayer::containingDirectory(file_.path));
}

void TextFileHandle::abandon()
{
    if (mode_ == Mode::Closed)
        return;
    const int fd = fd_;
    const bool writing = mode_ == Mode::Writing;
    release();
    if (writing)
        DiscardReplacement(layer_->system(), fd, file_.directory(), file_.name);
    else
        CloseOnce(layer_->system(), fd);
    file_.folder.reset();
}

void TextFileHandle::release()
{
    fd_ = -1;
    mode_ = Mode::Closed;
    lostWrite_ = 0;
    position_ = 0;
    end_ = 0;
    read_ = 0;
    atEnd_ = false;
}

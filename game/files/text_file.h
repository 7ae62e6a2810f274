// TextFileHandle: one open text file of the game, written or read through a
// buffer with the system's exact line and value forms. Each operation records
// a failure in the FileLayer instead of throwing; CheckIo reports it.
// It knows nothing of which file holds what: the callers give names and order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/files/file_layer.h"
#include "game/files/read_limit.h"

class TextFileHandle {
public:
    enum class Mode { Closed, Reading, Writing };

    // Bytes buffered before a write-out, and read at a time.
    static constexpr std::size_t BufferSize = 8192;
    // The most a file read may hold: a longer one fails its read with
    // FileTooLarge, and no more than one byte past this is read of it.
    static constexpr std::size_t MaxReadBytes = MaxGameFileBytes;

    // The layer must outlive the handle.
    explicit TextFileHandle(FileLayer& layer);
    ~TextFileHandle();
    TextFileHandle(const TextFileHandle&) = delete;
    TextFileHandle& operator=(const TextFileHandle&) = delete;

    Mode mode() const { return mode_; }
    // True when count more characters can be written without a write-out, so
    // that no system call, and so no failure, can happen while they are written.
    bool fitsWithoutWriteOut(std::size_t count) const
    {
        return mode_ == Mode::Writing && count < BufferSize - position_;
    }
    bool isOpen() const { return mode_ != Mode::Closed; }
    const std::string& name() const { return name_; }

    // Opens the named file for writing anew. The bytes go to a replacement
    // beside it (see game/files/replacement_file.h) and replace it at Close,
    // so that until then the file stays as it was. Only a regular file, or
    // none, is replaced.
    void CreateForWriting(const std::string& name);
    // Opens a regular file for reading; a link at the name is never followed
    // (it is no regular file), nor is a FIFO or a device opened to wait.
    void OpenForReading(const std::string& name);

    void WriteText(std::string_view text)
    {
        // Text that leaves room in the buffer of a written file is copied
        // inline; everything else (a write-out, misuse) takes the slow path.
        if (mode_ == Mode::Writing && text.size() < BufferSize - position_) {
            std::copy(text.begin(), text.end(), buffer_.data() + position_);
            position_ += text.size();
            return;
        }
        append(text);
    }
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteReal(double value);
    void WriteFixed(double value, int width, int decimals);
    void WriteChar(char character)
    {
        // The common case, a character that does not fill the buffer of a
        // written file, stays inline: a separator line is fifty of these.
        if (mode_ == Mode::Writing && position_ + 1 < BufferSize) {
            buffer_[position_++] = character;
            return;
        }
        append(std::string_view(&character, 1));
    }
    void EndLine()
    {
        // The line end is CR LF on every platform: the students' files and the
        // files read back depend on it.
        if (mode_ == Mode::Writing && position_ + 2 < BufferSize) {
            buffer_[position_++] = '\r';
            buffer_[position_++] = '\n';
            return;
        }
        WriteText("\r\n");
        Flush();
    }
    // Ends a write statement; the buffer goes out when full or at Close, so a
    // statement costs no system call.
    void Flush()
    {
        if (mode_ != Mode::Writing)
            layer_->record(FileErrorCode::NotOpenForWriting);
    }

    // Reading past MaxReadBytes of the file records FileTooLarge and then
    // reads as its end.
    std::string ReadLineText();
    std::int32_t ReadInt32();
    void SkipLine();

    // A written file is written out, fsynced, closed, renamed over the file of
    // its name and its directory fsynced, so that it is on the disk, whole,
    // before the next notice. The first failure of these is the Close's
    // failure; a failure before the rename, or a buffer lost earlier, leaves
    // the old file as it was. The handle is closed whatever happened.
    void Close();

    // Closes a file that a failed command left open, all errors ignored. A
    // written file is given up: what was written goes, the old file stays as
    // it was. Nothing happens to a closed handle. A new open and the
    // destructor do this too.
    void abandon();

private:
    FileLayer* layer_;
    std::string name_;
    Mode mode_ = Mode::Closed;
    int fd_ = -1;       // writing: the replacement's descriptor
    DiskFile file_;     // where the name was found: its folder, name and path
    int lostWrite_ = 0; // writing: the errno of the first write-out that lost a buffer
    std::vector<char> buffer_;
    std::size_t position_ = 0; // writing: bytes buffered; reading: next byte
    std::size_t end_ = 0;      // end of the valid bytes when reading
    std::size_t read_ = 0;     // reading: bytes read of the file so far
    bool atEnd_ = false;       // reading hit the end of the file (or a read failure)

    // Gives up the old file, takes the name, resolves it and readies the
    // buffer; false when drive a: has no disk (the layer has recorded that).
    bool prepare(const std::string& name);
    // Makes sure a descriptor opened for reading is a regular file or a
    // directory. On a refusal it closes the descriptor, records the failure
    // and returns false.
    bool acceptReading(int fd);
    // After an open that did not follow a link said ELOOP: whether a link
    // stands at the name itself.
    bool linkAtName();
    bool requireWriting();
    // Closes the folder of a file that could not be opened.
    void releaseFolder();
    void append(std::string_view bytes);
    int writeOut();      // 0, or the errno of the failed write-out
    void closeWriting(); // the Close of a written file
    bool fill();
    int peekByte(); // 0 to 255, or -1 at the end of the file
    void release();
};

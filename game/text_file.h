// TextFileHandle: one open text file of the game, written or read through a
// buffer with the system's exact line and value forms. Each operation records
// a failure in the FileLayer instead of throwing; CheckIo reports it.
// It knows nothing of which file holds what: the callers give names and order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/file_layer.h"

class TextFileHandle {
public:
    enum class Mode { Closed, Reading, Writing };

    // Bytes buffered before a write-out, and read at a time.
    static constexpr std::size_t BufferSize = 8192;

    explicit TextFileHandle(FileLayer& layer);
    ~TextFileHandle();
    TextFileHandle(const TextFileHandle&) = delete;
    TextFileHandle& operator=(const TextFileHandle&) = delete;

    Mode mode() const { return mode_; }
    bool isOpen() const { return mode_ != Mode::Closed; }
    const std::string& name() const { return name_; }

    void CreateForWriting(const std::string& name);
    void OpenForReading(const std::string& name);

    void WriteText(std::string_view text);
    void WriteInt32(std::int32_t value);
    void WriteInt64(std::int64_t value);
    void WriteReal(double value);
    void WriteFixed(double value, int width, int decimals);
    void WriteChar(char character);
    void EndLine();
    void Flush();

    std::string ReadLineText();
    std::int32_t ReadInt32();
    void SkipLine();

    void Close();

    // Closes a file that a failed command left open: what was buffered is
    // written out and the descriptor released, all errors ignored.
    void Abandon();

private:
    FileLayer* layer_;
    std::string name_;
    Mode mode_ = Mode::Closed;
    int fd_ = -1;
    std::string directory_;         // the directory synced after a written file is closed
    std::vector<char> buffer_;
    std::size_t position_ = 0;      // next byte to read
    std::size_t end_ = 0;           // end of the valid bytes when reading
    bool atEnd_ = false;            // reading hit the end of the file (or a read failure)

    void open(const std::string& name, Mode mode);
    bool writeOut();                // returns false when the write-out failed
    int peekByte();                 // -1 at the end of the file
    int takeByte();
    void release();
};

// An input stream buffer over a file descriptor that reads with read(2) and
// holds no more than it has read, so that the text mode can poll() the
// descriptor while it waits for a disk and still see every buffered line
// (in_avail). It only reads; it never closes the descriptor.
#pragma once

#include <array>
#include <streambuf>

class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int descriptor);

    int descriptor() const { return descriptor_; }

protected:
    int_type underflow() override;

private:
    int descriptor_;
    std::array<char, 4096> buffer_{};
};

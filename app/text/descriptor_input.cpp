#include "app/text/descriptor_input.h"

#include <cerrno>
#include <unistd.h>

DescriptorInput::DescriptorInput(int descriptor) : descriptor_(descriptor)
{
    setg(buffer_.data(), buffer_.data(), buffer_.data());
}

DescriptorInput::int_type DescriptorInput::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    ssize_t count = 0;
    do {
        count = ::read(descriptor_, buffer_.data(), buffer_.size());
    } while (count < 0 && errno == EINTR);
    // A read error ends the input like its end: the text mode then stops.
    if (count <= 0)
        return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(*gptr());
}

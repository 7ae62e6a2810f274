#include "record/store/record_limits.h"

namespace {

// The longest UTF-8 character is four bytes: at most three continuation
// bytes follow its first byte.
constexpr std::size_t MaxContinuationBytes = 3;

bool IsContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string CutOnCharacter(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t cut = limit;
    // Text that is no UTF-8 at all (a Latin-1 name) backs off no further than
    // a character could be long.
    for (std::size_t step = 0; step < MaxContinuationBytes && cut > 0 && IsContinuation(text[cut]); ++step)
        --cut;
    return std::string(text.substr(0, cut));
}

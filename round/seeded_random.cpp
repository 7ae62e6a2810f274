#include "round/seeded_random.h"

#include <stdexcept>
#include <string>

namespace {

std::uint64_t RotateLeft(std::uint64_t value, int count)
{
    return (value << count) | (value >> (64 - count));
}

// SplitMix64 spreads one seed over the four words of the state; it never
// yields an all-zero state, which xoshiro could not leave.
std::uint64_t SplitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

void SeededRandom::seed(std::uint64_t value)
{
    for (std::uint64_t& word : state_)
        word = SplitMix64(value);
}

std::uint64_t SeededRandom::next()
{
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

std::int32_t SeededRandom::draw(std::int32_t bound)
{
    if (bound < 1)
        throw std::logic_error("random draw with bound " + std::to_string(bound));

    // The generator yields 2^64 equally likely values. The lowest 2^64 mod n
    // of them are refused, so that the rest fall into the n remainders equally
    // often and the remainder carries no bias toward small numbers.
    const auto range = static_cast<std::uint64_t>(bound);
    const std::uint64_t refused = (0 - range) % range; // 2^64 mod range
    for (;;) {
        const std::uint64_t value = next();
        if (value >= refused)
            return static_cast<std::int32_t>(value % range);
    }
}

#include "round/seeded_random.h"

#include <stdexcept>
#include <string>

std::int32_t SeededRandom::draw(std::int32_t bound)
{
    if (bound < 1)
        throw std::logic_error("random draw with bound " + std::to_string(bound));

    // The engine yields 2^64 equally likely values. The lowest 2^64 mod n of
    // them are refused, so that the rest fall into the n remainders equally
    // often and the remainder carries no bias toward small numbers.
    const auto range = static_cast<std::uint64_t>(bound);
    const std::uint64_t refused = (0 - range) % range;  // 2^64 mod range
    for (;;) {
        const std::uint64_t value = engine_();
        if (value >= refused)
            return static_cast<std::int32_t>(value % range);
    }
}

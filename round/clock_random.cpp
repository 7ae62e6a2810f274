#include "round/clock_random.h"

#include <time.h>

#include <atomic>

namespace {

// Nanoseconds since the epoch, wrapped into 64 bits.
std::uint64_t ClockNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u + static_cast<std::uint64_t>(now.tv_nsec);
}

} // namespace

// The clock reading, moved past the last seed handed out in this process if
// it does not exceed it. A coarse clock, or one set back, could otherwise give
// the same seed twice and so two firms identical decisions.
std::uint64_t NextClockSeed()
{
    static std::atomic<std::uint64_t> lastSeed{0};
    const std::uint64_t reading = ClockNanoseconds();
    std::uint64_t last = lastSeed.load();
    std::uint64_t seed = 0;
    do {
        seed = reading > last ? reading : last + 1;
    } while (!lastSeed.compare_exchange_weak(last, seed));
    return seed;
}

ClockRandom::ClockRandom()
{
    reseedFromClock();
}

void ClockRandom::reseedFromClock()
{
    generator_.seed(NextClockSeed());
}

std::int32_t ClockRandom::draw(std::int32_t bound)
{
    return generator_.draw(bound);
}

/*
 * Feeds the recorded seeds to generator_ in order, one per re-seed; draw continues from there.
 */
#include "record/recording/listed_seed_random.h"

#include <utility>

#include "game/files/command_failure.h"

ListedSeedRandom::ListedSeedRandom(std::vector<std::uint64_t> seeds) : seeds_(std::move(seeds)) {}

void ListedSeedRandom::reseedFromClock()
{
    if (next_ >= seeds_.size()) {
        // Set before the throw, so ranOut() still tells once the exception is caught.
        ranOut_ = true;
        throw CommandFailure("The record holds fewer seeds than the round draws");
    }
    generator_.seed(seeds_[next_++]);
}

std::int32_t ListedSeedRandom::draw(std::int32_t bound)
{
    return generator_.draw(bound);
}

/*
 * Serves draws from a queue, then from the fallback, and logs bounds and re-seeds for the test to
 * check.
 */
#include "tests/support/scripted_random.h"

#include <stdexcept>
#include <string>

ScriptedRandom::ScriptedRandom(std::vector<std::int32_t> draws, std::optional<std::int32_t> fallback)
    : draws_(draws.begin(), draws.end()), fallback_(fallback)
{
}

void ScriptedRandom::reseedFromClock()
{
    ++reseedCount;
    // After three draws this stores 3; re-seeding does not touch the script, which carries on
    // where it was.
    reseedsAt.push_back(static_cast<int>(bounds.size()));
}

std::int32_t ScriptedRandom::draw(std::int32_t bound)
{
    bounds.push_back(bound);
    std::int32_t value = 0;
    if (!draws_.empty()) {
        value = draws_.front();
        draws_.pop_front();
    } else if (fallback_) {
        value = *fallback_;
    } else {
        throw std::logic_error("ScriptedRandom: no draw left for bound " + std::to_string(bound));
    }
    // Checks the fallback too; a bound of 0 or less throws whatever the value.
    if (value < 0 || value >= bound)
        throw std::logic_error("ScriptedRandom: draw " + std::to_string(value) + " outside bound " +
                               std::to_string(bound));
    return value;
}

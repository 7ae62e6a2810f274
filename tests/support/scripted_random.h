// A random source for tests that answers each draw from a script, in order,
// and records the bound of every draw and when each re-seed came. A draw past
// the end of the script returns the fallback value if one is given, and
// otherwise throws std::logic_error, as does a scripted value outside the bound.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "round/random_source.h"

class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::int32_t> draws = {}, std::optional<std::int32_t> fallback = std::nullopt);

    void reseedFromClock() override;
    std::int32_t draw(std::int32_t bound) override;

    std::vector<std::int32_t> bounds; // the bound of every draw, in order
    int reseedCount = 0;
    std::vector<int> reseedsAt; // for each re-seed, the number of draws made before it

private:
    std::deque<std::int32_t> draws_;
    std::optional<std::int32_t> fallback_;
};

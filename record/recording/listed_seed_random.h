// The random generator of a replayed round: each re-seed takes the next seed
// of a recorded list instead of the clock, so the round draws what it drew
// when it was recorded. Running out of seeds is a failure of the replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "round/random_source.h"
#include "round/seeded_random.h"

class ListedSeedRandom final : public RandomSource {
public:
    explicit ListedSeedRandom(std::vector<std::uint64_t> seeds);

    // Throws CommandFailure when every listed seed has been used.
    void reseedFromClock() override;
    std::int32_t draw(std::int32_t bound) override;

    // How many of the listed seeds were used.
    std::size_t used() const { return next_; }
    // Whether a re-seed found no seed left: the round drew more than was kept.
    bool ranOut() const { return ranOut_; }

private:
    std::vector<std::uint64_t> seeds_;
    std::size_t next_ = 0;
    bool ranOut_ = false;
    SeededRandom generator_;
};

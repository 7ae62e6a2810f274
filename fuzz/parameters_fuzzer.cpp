// The parameters file as "Read Students Disks" reads it: any bytes in
// a:parameters, then the whole round over a valid balance file. The round
// must end with its final notice or a CommandFailure, never anything else.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_run.h"
#include "round/round_driver.h"
#include "tests/support/fixed_seed_random.h"
#include "tests/support/opening_balance.h"
#include "tests/support/scripted_operator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzGame game;
    game.files.setFile("disk/parameters", FuzzText(data, size));
    game.files.setFile("disk/decisions", "");
    game.files.setFile("balancefile", OpeningBalanceFile);
    ScriptedOperator op;
    FixedSeedRandom random(1);

    const auto failure = game.run([&] { ReadStudentsDisks(game.state, op, random); });

    // A finished round wrote one result file for each firm it read, no more.
    if (failure)
        return 0;
    if (game.state.firmCount > MaxFirms)
        FuzzInvariantBroken("a round played more firms than the table holds");
    for (int firm = 1; firm <= MaxFirms; ++firm) {
        const bool written = game.files.hasFile("disk/resultfile" + std::to_string(firm));
        if (written != (firm <= game.state.firmCount))
            FuzzInvariantBroken("the result files do not match the firm count");
    }
    return 0;
}

// The typed number of firms as "Initialize" converts it: any bytes as the
// answer of the second input box. The result is compared with a plain
// reading of the rule: blanks, an optional sign, decimal digits to the end,
// within the 32-bit range; a count above the firm table is refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_run.h"
#include "game/initialization.h"
#include "game/operator.h"
#include "tests/support/scripted_operator.h"

namespace {

// The count the rule gives for the typed text, or nothing if it breaks it.
std::optional<std::int64_t> ExpectedCount(const std::string& typed)
{
    std::size_t at = typed.find_first_not_of(' ');
    if (at == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (typed[at] == '+' || typed[at] == '-') {
        negative = typed[at] == '-';
        ++at;
    }
    if (at == typed.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; at < typed.size(); ++at) {
        if (typed[at] < '0' || typed[at] > '9')
            return std::nullopt;
        value = value * 10 + (typed[at] - '0');
        if (value > 2147483648LL)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input box takes at most MaxAskTextLength characters.
    const std::string typed = FuzzText(data, size).substr(0, MaxAskTextLength);
    FuzzGame game;
    ScriptedOperator op({"market", typed});

    const auto failure = game.run([&] { InitializeMarket(game.state, op); });

    const std::optional<std::int64_t> expected = ExpectedCount(typed);
    if (!expected) {
        if (failure != "'" + typed + "' is not a valid integer value")
            FuzzInvariantBroken("a count against the rule was not refused with its text");
        return 0;
    }
    if (*expected > MaxFirms) {
        if (!failure || failure->find(" firms are too many") == std::string::npos)
            FuzzInvariantBroken("a count above the firm table was not refused");
        return 0;
    }
    if (failure)
        FuzzInvariantBroken("a valid count failed");
    if (game.state.firmCount != *expected)
        FuzzInvariantBroken("the count differs from the rule's");
    if (game.files.file("disk/parameters") != "market\r\n" + std::to_string(*expected) + "\r\n")
        FuzzInvariantBroken("the parameters file does not hold the count");
    return 0;
}

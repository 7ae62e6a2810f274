// The balance file as a round reads it: any bytes in balancefile, read by
// ReadBalanceFile. It must give eight entries or a CommandFailure; the
// entries from the failed line on keep their previous values, and a file far
// longer than the program writes is refused before any entry is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_run.h"
#include "game/balance_sheet.h"
#include "game/files/read_limit.h"

namespace {

struct Reading {
    std::optional<std::string> failure;
    std::array<std::int32_t, BalanceEntryCount + 1> entries{};
};

// Reads the bytes into a balance whose every entry starts as previous.
Reading ReadWithEntries(const std::string& bytes, std::int32_t previous)
{
    FuzzGame game;
    game.files.setFile("balancefile", bytes);
    for (int number = 1; number <= BalanceEntryCount; ++number)
        game.state.balance.entry(number) = previous;
    Reading reading;
    reading.failure = game.run([&] { ReadBalanceFile(game.state); });
    for (int number = 1; number <= BalanceEntryCount; ++number)
        reading.entries[number] = game.state.balance.entry(number);
    return reading;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes = FuzzText(data, size);
    // Two runs from different previous values: an entry that differs between
    // them was left as it was, one that agrees was read from the file.
    const Reading first = ReadWithEntries(bytes, -1);
    const Reading second = ReadWithEntries(bytes, 1);
    if (first.failure != second.failure)
        FuzzInvariantBroken("the same bytes read differently");
    bool reachedKept = false;
    for (int number = 1; number <= BalanceEntryCount; ++number) {
        const bool kept = first.entries[number] != second.entries[number];
        if (kept && (first.entries[number] != -1 || second.entries[number] != 1))
            FuzzInvariantBroken("an entry changed to a value of no meaning");
        if (reachedKept && !kept)
            FuzzInvariantBroken("an entry after the failed line was read");
        reachedKept = reachedKept || kept;
    }
    if (!first.failure) {
        if (reachedKept)
            FuzzInvariantBroken("a finished read left an entry unread");
        return 0;
    }
    if (bytes.size() > MaxGameFileBytes) {
        if (*first.failure != "The file is larger than the program ever writes it")
            FuzzInvariantBroken("a balance file past the limit failed with an unexpected text");
        if (first.entries[1] != -1)
            FuzzInvariantBroken("a balance file past the limit was read");
        return 0;
    }
    if (*first.failure != "Invalid numeric input")
        FuzzInvariantBroken("an in-memory balance file failed with an unexpected text");
    if (!reachedKept)
        FuzzInvariantBroken("a failed read changed every entry");
    return 0;
}

#include "record/market_firm_count.h"

#include "game/file_names.h"
#include "game/files/command_failure.h"
#include "game/files/memory_file_system.h"
#include "game/state.h"
#include "record/market_record.h"
#include "round/round_driver.h"

namespace {

// The folder that stands for drive a: while a kept parameters file is read.
const char* const InMemoryDisk = "disk";

} // namespace

std::optional<std::int32_t> ParametersFirmCount(std::string_view bytes)
{
    // Read by the round's own statements, from a disk in memory.
    MemoryFileSystem memory;
    memory.addDirectory(InMemoryDisk);
    GameState state(memory, InMemoryDisk);
    memory.setFile(state.files.resolve(ParametersFileName).value(), std::string(bytes));
    try {
        ReadParameters(state);
    } catch (const CommandFailure&) {
        state.abandonOpenFiles();
        return std::nullopt;
    }
    return state.firmCount;
}

std::optional<std::int32_t> RecordedFirmCount(const MarketRecord& record, const std::string& marketName)
{
    // The market a round of this name is kept in, as the record's writer finds it.
    const std::optional<MarketEntry> market = record.findMarket(marketName);
    if (!market || market->name != KeptName(marketName))
        return std::nullopt;
    const std::string parameters = ParametersFileName.substr(2);
    for (const CommandEntry& command : record.commands(market->folder)) {
        // "Initialize" wrote it to firm 1's disk; a round kept what it read.
        std::optional<std::string> bytes =
            record.fileBytes(command.folder, command.kind == "initialize" ? 1 : 0, parameters);
        if (bytes)
            return ParametersFirmCount(*bytes);
    }
    return std::nullopt;
}

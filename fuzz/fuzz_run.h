// What the fuzz targets share: a game whose files live in memory, a way to
// run one command as the window does (a CommandFailure is an answer, anything
// else escapes and is a finding), and a stop for a broken invariant.
// It knows nothing of which file a target feeds: each target says that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/files/command_failure.h"
#include "game/files/memory_file_system.h"
#include "game/state.h"

// The fuzzer's bytes as the game's text.
inline std::string FuzzText(const std::uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Ends the run as a crash, so that libFuzzer keeps the input that broke the rule.
[[noreturn]] inline void FuzzInvariantBroken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// A game over an in-memory disk "disk" and working directory.
struct FuzzGame {
    FuzzGame() { files.addDirectory("disk"); }

    // Runs the command; returns the failure's text, or nothing when it
    // finished. Afterwards, as after the error box, no file may be left open.
    template <typename Command>
    std::optional<std::string> run(Command command)
    {
        std::optional<std::string> failure;
        try {
            command();
        } catch (const CommandFailure& ended) {
            failure = ended.message();
        }
        state.abandonOpenFiles();
        if (files.openDescriptors() != 0)
            FuzzInvariantBroken("a descriptor was left open");
        return failure;
    }

    MemoryFileSystem files;
    GameState state{files, "disk"};
};

// The statements out of which the sections of a result file are built, each
// written into the result file of the game state and ended by CheckIo.
// What a section holds is the business of the section's own writer.
#pragma once

#include <cstdint>
#include <string_view>

struct GameState;

// The separator between the blocks of a section: 50 asterisks, its line
// end apart; a reader of the file knows the blocks by it.
inline constexpr std::string_view SeparatorText = "**************************************************";

// The separator and the line end.
void SeparatorLine(GameState& state);

// The text alone on its line.
void WriteTextLine(GameState& state, std::string_view text);

// The caption immediately followed by the amount, then the line end.
void WriteAmountLine(GameState& state, std::string_view caption, std::int32_t amount);
void WriteAmountLine64(GameState& state, std::string_view caption, std::int64_t amount);

// Placeholder until the real unit lands.
#include "game/report_lines.h"
#include <stdexcept>
void SeparatorLine(GameState&) {}
void WriteTextLine(GameState&, std::string_view) {}
void WriteAmountLine(GameState&, std::string_view, std::int32_t) {}
void WriteAmountLine64(GameState&, std::string_view, std::int64_t) {}

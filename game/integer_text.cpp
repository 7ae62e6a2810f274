// Placeholder until the real unit lands.
#include "game/integer_text.h"
#include <stdexcept>
std::optional<std::int32_t> ParseInt32(std::string_view) { return std::nullopt; }

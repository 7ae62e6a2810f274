// Placeholder until the real unit lands.
#include "game/value_forms.h"
#include <stdexcept>
std::string FormatInt32(std::int32_t value) { return std::to_string(value); }
std::string FormatInt64(std::int64_t value) { return std::to_string(value); }
std::string FormatReal(double) { return {}; }
std::string FormatFixed(double, int, int) { return {}; }

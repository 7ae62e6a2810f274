// The one rule by which a text becomes a whole number: an optional "+" or "-",
// then one or more decimal digits, up to the end, within the signed 32-bit
// range. Reading a number from a file and converting a typed number share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value of the token, or nothing if the token breaks the rule.
std::optional<std::int32_t> ParseInt32(std::string_view token);

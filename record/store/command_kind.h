// The two commands the record keeps, "Initialize" and "Read Students Disks",
// and the word each is written as in the record ("01-initialize", "02-round",
// the first line of command.txt). The words are compared here only; all
// above the record's reader asks the kind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class CommandKind { Initialize, Round };

// "initialize" or "round".
std::string CommandKindWord(CommandKind kind);

// The kind a word of the record names; nothing for any other word.
std::optional<CommandKind> CommandKindOf(std::string_view word);

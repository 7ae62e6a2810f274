/*
 * Translates between a command's kind and its word in the record; both directions share the same
 * constants, so a written word reads back as its kind.
 */
#include "record/store/command_kind.h"

namespace {

constexpr std::string_view InitializeWord = "initialize";
constexpr std::string_view RoundWord = "round";

} // namespace

std::string CommandKindWord(CommandKind kind)
{
    return std::string(kind == CommandKind::Round ? RoundWord : InitializeWord);
}

std::optional<CommandKind> CommandKindOf(std::string_view word)
{
    if (word == InitializeWord)
        return CommandKind::Initialize;
    if (word == RoundWord)
        return CommandKind::Round;
    return std::nullopt;
}

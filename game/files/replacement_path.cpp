/*
 * Both functions split a path after its last slash and leave the folder part alone, so the second
 * undoes the first for any name that is not empty.
 */
#include "game/files/replacement_path.h"

namespace {

constexpr std::string_view Ending = ".hotelsim-new";

} // namespace

std::string ReplacementPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + std::string(Ending);
}

std::optional<std::string> ReplacedPath(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(path).substr(nameStart);
    // At least one character must stand between dot and ending: "..hotelsim-new", 14 long, is what
    // an empty name would give, and is refused.
    if (name.size() <= Ending.size() + 1 || name.front() != '.' || !name.ends_with(Ending))
        return std::nullopt;
    return path.substr(0, nameStart) + std::string(name.substr(1, name.size() - 1 - Ending.size()));
}

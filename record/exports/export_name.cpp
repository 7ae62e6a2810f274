#include "record/exports/export_name.h"

#include <algorithm>

#include "game/outside_text.h"

namespace {

constexpr std::size_t NameBytes = 255;

// Characters above ASCII that are no letter or mark of a name but space,
// C1 controls, or formatting that could reorder or hide what is shown (the
// bidirectional overrides among them).
bool BlankOrControl(char32_t code)
{
    return code <= 0xa0 || code == 0xad || (code >= 0x2000 && code <= 0x200f) || (code >= 0x2028 && code <= 0x202f) ||
           (code >= 0x205f && code <= 0x206f) || code == 0x3000 || code == 0xfeff;
}

bool Kept(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

// The name is valid UTF-8 here (Utf8Spelling's), so each step is one whole
// character; it is one byte at the least all the same, so that the walk ends
// on any text.
std::string SafeName(std::string_view name)
{
    std::string safe;
    std::string_view rest = name;
    while (!rest.empty()) {
        const std::size_t length = std::max<std::size_t>(CharacterLength(rest, 0), 1);
        const bool keep = length == 1 ? Kept(rest.front()) : !BlankOrControl(CodePointAt(rest, 0));
        // A "-" of the name is not kept but joins the run it stands in, so
        // that "Sea - side" gives "Sea-side".
        if (keep)
            safe.append(rest.substr(0, length));
        else if (!safe.ends_with('-'))
            safe += '-';
        rest.remove_prefix(length);
    }
    const std::size_t first = safe.find_first_not_of("-.");
    if (first == std::string::npos)
        return std::string();
    return safe.substr(first, safe.find_last_not_of("-.") + 1 - first);
}

} // namespace

std::string ExportFileName(const std::string& marketName, int round, const std::string& extension,
                           const std::string& detail)
{
    const std::string ending =
        "-round-" + std::to_string(round) + (detail.empty() ? std::string() : "-" + detail) + "." + extension;
    // A name kept in Latin-1 before is named as the window shows it, as the
    // same name typed in UTF-8 since.
    std::string safe = SafeName(Utf8Spelling(marketName));
    if (safe.empty())
        safe = "market";
    const std::size_t room = ending.size() < NameBytes ? NameBytes - ending.size() : 0;
    return CutOnCharacter(safe, room) + ending;
}

std::string WithExtension(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        return path;
    const std::size_t dot = name.rfind('.');
    if (dot == name.size() - 1 && dot > 0)
        return path + extension;
    if (dot != std::string::npos && dot > 0)
        return path;
    return path + "." + extension;
}

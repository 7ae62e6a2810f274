#include "record/exports/export_name.h"

#include <cstdint>

#include "game/outside_text.h"
#include "record/store/record_limits.h"

namespace {

constexpr std::size_t NameBytes = 255;

// The length of the UTF-8 character at the start of text and its code point;
// 0 where the bytes there are no UTF-8 (an overlong form, a surrogate, a
// character cut short).
std::size_t DecodeCharacter(std::string_view text, std::uint32_t& code)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t lowest = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
        lowest = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
        lowest = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
        lowest = 0x10000;
    }
    if (length == 0 || text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    return length;
}

// Characters above ASCII that are no letter or mark of a name but space,
// C1 controls, or formatting that could reorder or hide what is shown (the
// bidirectional overrides among them).
bool BlankOrControl(std::uint32_t code)
{
    return code <= 0xa0 || code == 0xad || (code >= 0x2000 && code <= 0x200f) || (code >= 0x2028 && code <= 0x202f) ||
           (code >= 0x205f && code <= 0x206f) || code == 0x3000 || code == 0xfeff;
}

bool Kept(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

std::string SafeName(const std::string& name)
{
    std::string safe;
    std::string_view rest = name;
    while (!rest.empty()) {
        std::size_t length = 1;
        bool keep = Kept(rest.front());
        if (static_cast<unsigned char>(rest.front()) >= 0x80) {
            std::uint32_t code = 0;
            length = DecodeCharacter(rest, code);
            keep = length != 0 && !BlankOrControl(code);
            length = length == 0 ? 1 : length;
        }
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

#include "game/files/firm_folder_name.h"

#include <cstddef>
#include <string_view>

namespace {

constexpr std::string_view Placeholder = "{N}";

// The longest name a folder can have on Linux (NAME_MAX), in bytes.
constexpr std::size_t MaxNameBytes = 255;

// The firm with the longest number: a pattern that fits for it fits for all.
constexpr int LongestFirm = 10;

std::string Replaced(const std::string& pattern, int firm)
{
    const std::string number = std::to_string(firm);
    std::string name;
    std::size_t start = 0;
    for (std::size_t at = pattern.find(Placeholder); at != std::string::npos; at = pattern.find(Placeholder, start)) {
        name.append(pattern, start, at - start);
        name += number;
        start = at + Placeholder.size();
    }
    name.append(pattern, start, std::string::npos);
    return name;
}

// The code point that starts at text[at] and its length, in well-formed
// UTF-8; length 0 where the bytes there are not.
struct Decoded {
    char32_t point = 0;
    std::size_t length = 0;
};

Decoded DecodeAt(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t point = 0;
    char32_t least = 0;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        point = lead & 0x1fU;
        least = 0x80;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        point = lead & 0x0fU;
        least = 0x800;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        point = lead & 0x07U;
        least = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size())
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0U) != 0x80)
            return {};
        point = (point << 6) | (next & 0x3fU);
    }
    // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
    if (point < least || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff)
        return {};
    return {point, length};
}

bool IsControl(char32_t point)
{
    return point < 0x20 || (point >= 0x7f && point <= 0x9f);
}

// Whether the text holds a control character: read as UTF-8 where all of it
// is well-formed UTF-8, else byte by byte (a Latin-1 name, say).
bool HoldsControl(std::string_view text)
{
    bool control = false;
    for (std::size_t at = 0; at < text.size();) {
        const Decoded decoded = DecodeAt(text, at);
        if (decoded.length == 0) {
            for (const char byte : text) {
                if (IsControl(static_cast<unsigned char>(byte)))
                    return true;
            }
            return false;
        }
        control = control || IsControl(decoded.point);
        at += decoded.length;
    }
    return control;
}

FirmFolderNaming Refused(std::string refusal)
{
    return FirmFolderNaming{std::string(), std::move(refusal)};
}

} // namespace

FirmFolderNaming FirmFolderName(const std::string& pattern, int firm)
{
    if (pattern.find(Placeholder) == std::string::npos)
        return Refused("--folder-name needs {N} for the firm's number");
    // Each would let the name leave the folder of --folders or name another
    // one: a "/" makes a path, ".." its parent.
    if (pattern.find('/') != std::string::npos)
        return Refused("--folder-name cannot hold a /");
    if (pattern.find("..") != std::string::npos)
        return Refused("--folder-name cannot hold ..");
    // A NUL would cut the name short; every other control would reach the
    // operator's terminal in a path.
    if (HoldsControl(pattern))
        return Refused("--folder-name cannot hold a control character");
    if (Replaced(pattern, LongestFirm).size() > MaxNameBytes)
        return Refused("--folder-name makes names longer than " + std::to_string(MaxNameBytes) + " bytes");
    return FirmFolderNaming{Replaced(pattern, firm), std::string()};
}

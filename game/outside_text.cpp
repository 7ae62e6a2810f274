#include "game/outside_text.h"

#include <cstddef>
#include <vector>

namespace {

constexpr unsigned char Tab = 0x09;
constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7f;
constexpr unsigned char LastC1 = 0x9f;
// The lead byte of U+0080-U+00BF, whose second byte is 0x80-0x9F for a C1
// control.
constexpr unsigned char C1Lead = 0xc2;

// The backslash that begins every escape: one in the text is escaped too, so
// that a typed "\x1b" never reads as an escaped ESC.
constexpr unsigned char Backslash = 0x5c;

// U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE in UTF-8.
constexpr std::string_view FirstStrongIsolate = "\xe2\x81\xa8";
constexpr std::string_view PopDirectionalIsolate = "\xe2\x81\xa9";
constexpr char32_t FirstStrongIsolateCode = 0x2068;
constexpr char32_t PopDirectionalIsolateCode = 0x2069;
// How deep isolates may nest and be kept: an outside text in a text that is
// itself put into a line is two; deeper ones are shown escaped.
constexpr std::size_t MaxKeptIsolates = 8;

unsigned char ByteAt(std::string_view text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

// The longest UTF-8 character is four bytes: at most three continuation
// bytes follow its first byte.
constexpr std::size_t MaxContinuationBytes = 3;

bool IsContinuation(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0xbf;
}

// The length of the valid UTF-8 sequence of two or more bytes that starts at
// index, or 0 where none does (a stray continuation byte, a lead byte that no
// valid sequence has, an overlong form, a surrogate, a code point above
// U+10FFFF, or a sequence cut short).
std::size_t SequenceLength(std::string_view text, std::size_t index)
{
    const unsigned char lead = ByteAt(text, index);
    std::size_t length = 0;
    // The range of the second byte narrows for the leads whose shortest or
    // longest forms would otherwise be reachable.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    if (lead >= 0xe0 && lead <= 0xef)
        length = 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        length = 4;
    if (lead == 0xe0)
        secondLow = 0xa0;
    if (lead == 0xed)
        secondHigh = 0x9f;
    if (lead == 0xf0)
        secondLow = 0x90;
    if (lead == 0xf4)
        secondHigh = 0x8f;
    if (length == 0 || text.size() - index < length)
        return 0;
    const unsigned char second = ByteAt(text, index + 1);
    if (second < secondLow || second > secondHigh)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(ByteAt(text, index + i)))
            return 0;
    }
    return length;
}

// The code point of a valid sequence of two to four bytes.
char32_t CodePoint(std::string_view sequence)
{
    const unsigned char lead = static_cast<unsigned char>(sequence[0]);
    char32_t code = lead & (sequence.size() == 2 ? 0x1f : sequence.size() == 3 ? 0x0f : 0x07);
    for (std::size_t i = 1; i < sequence.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3f);
    return code;
}

void AppendEscape(std::string& out, unsigned char byte)
{
    constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0f];
}

void AppendEscapes(std::string& out, std::string_view bytes)
{
    for (const char byte : bytes)
        AppendEscape(out, static_cast<unsigned char>(byte));
}

bool IsEscaped(unsigned char byte)
{
    return (byte < FirstPrintable && byte != Tab) || byte == Delete || (byte >= 0x80 && byte <= LastC1) ||
           byte == Backslash;
}

// What one step of the scan found.
enum class Piece {
    Escaped,   // C0 (but TAB), DEL or C1, in one byte or as U+0080-U+009F, or a backslash
    Character, // ASCII, or a valid UTF-8 sequence of any other character
    StrayByte, // a byte 0xA0-0xFF that is no part of valid UTF-8
};

// Walks the text piece by piece, in time linear in its length: take gets
// each piece's kind, its bytes and, for a character, its code point.
template <typename Take>
void Scan(std::string_view text, Take take)
{
    std::size_t index = 0;
    while (index < text.size()) {
        const unsigned char byte = ByteAt(text, index);
        const std::size_t length = byte < 0x80 ? 0 : SequenceLength(text, index);
        // A single byte: ASCII, or one that is no part of valid UTF-8 (a
        // Latin-1 letter; a raw 0x9B, the 8-bit CSI).
        if (length == 0) {
            const Piece kind = IsEscaped(byte) ? Piece::Escaped : byte < 0x80 ? Piece::Character : Piece::StrayByte;
            take(kind, text.substr(index, 1), static_cast<char32_t>(byte));
            ++index;
            continue;
        }
        const std::string_view sequence = text.substr(index, length);
        // U+0080-U+009F: a terminal that decodes UTF-8 takes them as C1
        // controls too.
        if (byte == C1Lead && ByteAt(text, index + 1) <= LastC1)
            take(Piece::Escaped, sequence, CodePoint(sequence));
        else
            take(Piece::Character, sequence, CodePoint(sequence));
        index += length;
    }
}

// The characters that set or change the direction of the text after them
// (the Bidi_Control characters), and those that end a line in a window as LF
// does.
bool TurnsOrBreaksTheLine(char32_t code)
{
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029;
}

// The blocks of the scripts written right to left: Hebrew to NKo and the
// Arabic extensions, their presentation forms, and the right-to-left blocks
// of the supplementary planes.
bool IsRightToLeft(char32_t code)
{
    return (code >= 0x0590 && code <= 0x08ff) || (code >= 0xfb1d && code <= 0xfdff) ||
           (code >= 0xfe70 && code <= 0xfefe) || (code >= 0x10800 && code <= 0x10fff) ||
           (code >= 0x1e800 && code <= 0x1efff);
}

// The isolates of the text that pair up, by the byte each starts at: each
// U+2069 closes the nearest U+2068 before it that is still open, up to
// MaxKeptIsolates open at once. A pair so kept can only isolate what lies
// between its two characters; every other one is escaped. One pass, and one
// mark per byte.
std::vector<bool> PairedIsolates(std::string_view text)
{
    std::vector<bool> kept;
    std::vector<std::size_t> open;
    Scan(text, [&](Piece kind, std::string_view bytes, char32_t code) {
        if (kind != Piece::Character)
            return;
        const auto at = static_cast<std::size_t>(bytes.data() - text.data());
        if (code == FirstStrongIsolateCode && open.size() < MaxKeptIsolates)
            open.push_back(at);
        if (code != PopDirectionalIsolateCode || open.empty())
            return;
        if (kept.empty())
            kept.resize(text.size(), false);
        kept[open.back()] = true;
        kept[at] = true;
        open.pop_back();
    });
    return kept;
}

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    // Only a Latin-1 byte is encoded here: two bytes.
    out += static_cast<char>(0xc0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3f));
}

} // namespace

std::string TerminalText(std::string_view text, TerminalCharset charset)
{
    std::string out;
    out.reserve(text.size());
    Scan(text, [&](Piece kind, std::string_view bytes, char32_t code) {
        if (kind == Piece::Escaped) {
            AppendEscapes(out, bytes);
            return;
        }
        if (kind == Piece::StrayByte && charset == TerminalCharset::Utf8) {
            AppendUtf8(out, code);
            return;
        }
        out.append(bytes);
    });
    return out;
}

std::string WindowText(std::string_view text)
{
    const std::vector<bool> kept = PairedIsolates(text);
    std::string out;
    out.reserve(text.size());
    // How many kept isolates are open where the scan is: a right-to-left
    // letter inside one has its direction to itself already.
    std::size_t depth = 0;
    bool rightToLeft = false;
    Scan(text, [&](Piece kind, std::string_view bytes, char32_t code) {
        const auto at = static_cast<std::size_t>(bytes.data() - text.data());
        if (kind == Piece::Character && !kept.empty() && kept[at]) {
            if (code == FirstStrongIsolateCode)
                ++depth;
            else
                --depth;
            out.append(bytes);
            return;
        }
        if (kind == Piece::Escaped || (kind == Piece::Character && TurnsOrBreaksTheLine(code))) {
            AppendEscapes(out, bytes);
            return;
        }
        if (kind == Piece::StrayByte) {
            AppendUtf8(out, code);
            return;
        }
        rightToLeft = rightToLeft || (depth == 0 && IsRightToLeft(code));
        out.append(bytes);
    });
    if (!rightToLeft)
        return out;
    return std::string(FirstStrongIsolate) + out + std::string(PopDirectionalIsolate);
}

std::size_t CharacterLength(std::string_view text, std::size_t index)
{
    if (ByteAt(text, index) < 0x80)
        return 1;
    return SequenceLength(text, index);
}

char32_t CodePointAt(std::string_view text, std::size_t index)
{
    const std::size_t length = CharacterLength(text, index);
    if (length <= 1)
        return ByteAt(text, index);
    return CodePoint(text.substr(index, length));
}

std::string CutOnCharacter(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return std::string(text);
    std::size_t cut = limit;
    // Text that is no UTF-8 at all (a Latin-1 name) backs off no further than
    // a character could be long.
    for (std::size_t step = 0; step < MaxContinuationBytes && cut > 0 && IsContinuation(ByteAt(text, cut)); ++step)
        --cut;
    return std::string(text.substr(0, cut));
}

std::string Utf8Spelling(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // A single byte (ASCII, or one that is no part of valid UTF-8) comes with
    // its own value as its code; a valid sequence is kept whole.
    Scan(text, [&](Piece, std::string_view bytes, char32_t code) {
        if (bytes.size() == 1) {
            AppendUtf8(out, code);
            return;
        }
        out.append(bytes);
    });
    return out;
}

std::string Isolated(std::string_view text)
{
    bool rightToLeft = false;
    Scan(text, [&](Piece kind, std::string_view, char32_t code) {
        rightToLeft = rightToLeft || (kind == Piece::Character && IsRightToLeft(code));
    });
    if (!rightToLeft)
        return std::string(text);
    return std::string(FirstStrongIsolate) + std::string(text) + std::string(PopDirectionalIsolate);
}

#include "app/text/terminal_text.h"

#include <cstddef>

namespace {

constexpr unsigned char Tab = 0x09;
constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7f;
constexpr unsigned char LastC1 = 0x9f;
// The lead byte of U+0080-U+00BF, whose second byte is 0x80-0x9F for a C1
// control.
constexpr unsigned char C1Lead = 0xc2;

unsigned char ByteAt(std::string_view text, std::size_t index)
{
    return static_cast<unsigned char>(text[index]);
}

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

void AppendEscape(std::string& out, unsigned char byte)
{
    constexpr char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0f];
}

bool IsControl(unsigned char byte)
{
    return (byte < FirstPrintable && byte != Tab) || byte == Delete || (byte >= 0x80 && byte <= LastC1);
}

} // namespace

std::string TerminalText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const unsigned char byte = ByteAt(text, index);
        const std::size_t length = byte < 0x80 ? 0 : SequenceLength(text, index);
        // A single byte: ASCII, or one that is no part of valid UTF-8 (a
        // Latin-1 letter stays; a raw 0x9B, the 8-bit CSI, does not).
        if (length == 0) {
            if (IsControl(byte))
                AppendEscape(out, byte);
            else
                out += static_cast<char>(byte);
            ++index;
            continue;
        }
        // U+0080-U+009F: a terminal that decodes UTF-8 takes them as C1
        // controls too.
        if (byte == C1Lead && ByteAt(text, index + 1) <= LastC1) {
            AppendEscape(out, byte);
            AppendEscape(out, ByteAt(text, index + 1));
            index += 2;
            continue;
        }
        out.append(text.substr(index, length));
        index += length;
    }
    return out;
}

QString TerminalText(const QString& text)
{
    const std::string shown = TerminalText(text.toLocal8Bit().toStdString());
    return QString::fromLocal8Bit(shown.data(), static_cast<qsizetype>(shown.size()));
}

#include "app/game_text.h"

#include <QByteArray>
#include <QFile>

#include "game/outside_text.h"

namespace {

// Where the bytes that are no UTF-8 go in an argument's text: the low
// surrogates, which no valid UTF-8 yields alone.
constexpr char16_t EscapedByteBase = 0xdc00;
constexpr char16_t FirstEscapedByte = 0xdc80;
constexpr char16_t LastEscapedByte = 0xdcff;

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string FromBytes(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

QString ShownText(std::string_view bytes)
{
    return FromUtf8(WindowText(bytes));
}

QString FormedText(std::string_view text)
{
    return FromUtf8(text);
}

std::string GameBytes(const QString& text)
{
    return FromBytes(text.toUtf8());
}

QString PathText(std::string_view path)
{
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathBytes(const QString& path)
{
    return FromBytes(QFile::encodeName(path));
}

QString ArgumentText(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t index = 0; index < bytes.size();) {
        const std::size_t length = CharacterLength(bytes, index);
        if (length == 0) {
            text += QChar(static_cast<char16_t>(EscapedByteBase + static_cast<unsigned char>(bytes[index])));
            ++index;
            continue;
        }
        text += FromUtf8(bytes.substr(index, length));
        index += length;
    }
    return text;
}

std::string ArgumentBytes(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype start = 0;
    // The runs between escaped bytes are whole characters, surrogate pairs
    // included: a parser only splits at ASCII. The second half of a pair may
    // fall in the escapes' range; a lone one is an escape.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        const char16_t unit = end ? 0 : text[i].unicode();
        const bool escaped =
            unit >= FirstEscapedByte && unit <= LastEscapedByte && (i == 0 || !text[i - 1].isHighSurrogate());
        if (!end && !escaped)
            continue;
        bytes += FromBytes(QStringView(text).mid(start, i - start).toUtf8());
        if (!end)
            bytes += static_cast<char>(unit - EscapedByteBase);
        start = i + 1;
    }
    return bytes;
}

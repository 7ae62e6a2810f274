/*
 * Round-trips the QString through local 8-bit bytes to reuse the byte overload.
 */
#include "app/text/terminal_text.h"

QString TerminalText(const QString& text)
{
    const std::string shown = TerminalText(text.toLocal8Bit().toStdString());
    return QString::fromLocal8Bit(shown.data(), static_cast<qsizetype>(shown.size()));
}

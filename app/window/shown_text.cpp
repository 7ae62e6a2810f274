/*
 * Turns outside text into QStrings; tooltips, which guess their format, take a second step.
 */
#include "app/window/shown_text.h"

#include <QTextDocument>

#include "game/outside_text.h"

QString ShownText(std::string_view text)
{
    const std::string shown = WindowText(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString PlainToolTip(const QString& text)
{
    // A name like "<b>x" is escaped and so displays literally; "FIRM3" passes unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

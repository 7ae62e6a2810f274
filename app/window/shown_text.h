// A text from outside the program, or one composed around such texts, as a
// window's label, box, title or list shows it: WindowText (game/outside_text.h)
// made a QString. Every widget that shows such a text takes it from here,
// never from the bytes directly.
#pragma once

#include <string_view>

#include <QFontMetrics>
#include <QString>

QString ShownText(std::string_view text);

// The shown text cut at its end to the width, as a one-line label shows it:
// "..." (U+2026) at the cut, after the isolates the cut left open are closed,
// so that it stands among the program's words and not inside a name.
QString ElidedText(const QFontMetrics& metrics, const QString& text, int width);

// A tooltip shows what looks like markup as markup; a text that holds a
// market name or a path must show as it is.
QString PlainToolTip(const QString& text);

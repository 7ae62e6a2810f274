// What a widget shows of a text from outside the program, or of one composed
// around such texts: ShownText (the boundary of app/game_text.h, which this
// header brings along) for a label, box, title or list, the same cut to a
// one-line label's width, and the plain form a tooltip needs beside it.
#pragma once

#include <QFontMetrics>
#include <QString>

#include "app/game_text.h"

// The shown text cut at its end to the width, as a one-line label shows it:
// "..." (U+2026) at the cut, after the isolates the cut left open are closed,
// so that it stands among the program's words and not inside a name.
QString ElidedText(const QFontMetrics& metrics, const QString& text, int width);

// A tooltip shows what looks like markup as markup; a text that holds a
// market name or a path must show as it is.
QString PlainToolTip(const QString& text);

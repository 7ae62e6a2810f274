// What a widget shows of a text from outside the program: ShownText (the
// boundary of app/game_text.h, which this header brings along) for a label,
// box, title or list, and the plain form a tooltip needs beside it.
#pragma once

#include <QString>

#include "app/game_text.h"

// A tooltip shows what looks like markup as markup; a text that holds a
// market name or a path must show as it is.
QString PlainToolTip(const QString& text);

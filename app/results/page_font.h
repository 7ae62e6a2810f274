// The type of the printed pages: DejaVu Sans for text, DejaVu Sans Mono for
// a file shown as it stands, sized in points, without ligatures. Fonts only:
// where the text goes is the pages' own.
#pragma once

#include <QFont>

QFont TextFont(qreal points, bool bold = false);
QFont FixedFont(qreal points);

#include "app/results/page_font.h"

#include <QString>

namespace {

// Ligatures would turn "fi" into one glyph, which a reader searching the PDF
// for "firm" or "profit" would not find.
QFont PageFont(const QString& family, QFont::StyleHint hint, qreal points)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setFixedPitch(hint == QFont::Monospace);
    font.setPointSizeF(points);
    return font;
}

} // namespace

QFont TextFont(qreal points, bool bold)
{
    QFont font = PageFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, points);
    font.setBold(bold);
    return font;
}

QFont FixedFont(qreal points)
{
    return PageFont(QStringLiteral("DejaVu Sans Mono"), QFont::Monospace, points);
}

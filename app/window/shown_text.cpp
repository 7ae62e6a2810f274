#include "app/window/shown_text.h"

#include <QTextDocument>

QString ElidedText(const QFontMetrics& metrics, const QString& text, int width)
{
    constexpr char16_t FirstStrongIsolate = 0x2068;
    constexpr char16_t PopDirectionalIsolate = 0x2069;
    constexpr char16_t Ellipsis = 0x2026;
    QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (shown == text)
        return shown;
    // Qt puts the "..." before the isolates it keeps closed at the cut, so
    // inside a name; it goes after them, and after one for each isolate the
    // cut left open (the shown text keeps only isolates that pair up).
    qsizetype end = shown.size();
    while (end > 0 && shown.at(end - 1) == QChar(PopDirectionalIsolate))
        --end;
    if (end > 0 && shown.at(end - 1) == QChar(Ellipsis))
        shown.remove(end - 1, 1);
    qsizetype open = 0;
    for (const QChar character : shown) {
        if (character == QChar(FirstStrongIsolate))
            ++open;
        if (character == QChar(PopDirectionalIsolate) && open > 0)
            --open;
    }
    return shown + QString(open, QChar(PopDirectionalIsolate)) + QChar(Ellipsis);
}

QString PlainToolTip(const QString& text)
{
    // A name like "<b>x" is escaped and so displays literally; "FIRM3" passes unchanged.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

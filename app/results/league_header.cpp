#include "app/results/league_header.h"

#include <cstdlib>

#include <QStyle>

#include "app/game_text.h"

LeagueHeader::LeagueHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As a table's own header is: a click sorts, and the selected row's
    // sections are marked.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QString LeagueHeader::titleText(const std::string& title)
{
    // A title the program does not know is figures.csv's, and so outside text.
    QString text = ShownText(title);
    if (text.size() < LongTitle)
        return text;
    qsizetype best = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(' '))
            continue;
        if (best < 0 || std::abs(2 * i - text.size()) < std::abs(2 * best - text.size()))
            best = i;
    }
    if (best >= 0)
        text[best] = QLatin1Char('\n');
    return text;
}

QSize LeagueHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    if (!isSortIndicatorShown())
        return size;
    // Qt gives every section the room of an arrow as wide as the section is
    // high, which a title on two lines doubles; only the sorted section has
    // an arrow, and it is no wider than the style's mark.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
    size.rwidth() -= size.height() + margin;
    if (logicalIndex == sortIndicatorSection())
        size.rwidth() += style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, this) + margin;
    return size;
}

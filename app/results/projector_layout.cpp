#include "app/results/projector_layout.h"

#include <algorithm>
#include <numeric>

#include <QFontMetrics>

namespace {

// The smallest type of any part, in pixels: below it nothing is readable
// from the back of a room, and a part that needs less has no room anyway.
constexpr int SmallestType = 8;

// The height of a line of text as a label sizes it, which can be a pixel
// more than the font's own height.
int LineHeight(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    return std::max(metrics.height(), metrics.boundingRect(0, 0, 100000, 100000, Qt::TextSingleLine, text).height());
}

QFont Sized(const QFont& font, int pixels, bool bold)
{
    QFont sized = font;
    sized.setPixelSize(std::max(1, pixels));
    sized.setBold(bold);
    return sized;
}

// The table at one size of its type.
struct TableSize {
    QVector<int> columns;
    int heading = 0;
    int line = 0;
    int marker = 0;
    QSize size;
};

TableSize Measure(const QFont& font, int unit, const ProjectorTableText& text)
{
    const QFontMetrics body(Sized(font, unit, false));
    const QFontMetrics heading(Sized(font, unit * 3 / 4, true));
    TableSize measured;
    measured.marker = std::max(6, body.ascent() * 4 / 5);
    // Room between the columns, which also holds each cell's own margins.
    const int padding = std::max(12, unit * 3 / 5);
    const int markerGap = std::max(6, unit / 3);
    for (int c = 0; c < text.titles.size(); ++c) {
        int width = heading.horizontalAdvance(text.titles[c]);
        for (const QStringList& line : text.lines) {
            const int marker = c == text.markerColumn ? measured.marker + markerGap : 0;
            width = std::max(width, body.horizontalAdvance(line.value(c)) + marker);
        }
        measured.columns << width + padding;
    }
    measured.heading = heading.height() + std::max(8, unit / 3);
    measured.line = std::max(body.height(), measured.marker) + std::max(4, unit / 4);
    measured.size = QSize(std::accumulate(measured.columns.begin(), measured.columns.end(), 0),
                          measured.heading + static_cast<int>(text.lines.size()) * measured.line);
    return measured;
}

// The largest type from SmallestType to largest at which the table fits the
// box; SmallestType where none does.
int LargestFitting(const QFont& font, const ProjectorTableText& text, const QSize& box, int largest)
{
    int low = SmallestType;
    int high = std::max(largest, SmallestType);
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        const QSize size = Measure(font, middle, text).size;
        if (size.width() <= box.width() && size.height() <= box.height())
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

ProjectorLayout::ProjectorLayout(const QSize& size, const QFont& font, const QString& titleString,
                                 const ProjectorTableText& text, bool chartDrawn, const QString& hintText)
{
    const int width = std::max(size.width(), 1);
    const int height = std::max(size.height(), 1);
    const int margin = std::max(4, std::min(width, height) / 48);
    const int inner = std::max(1, width - 2 * margin);

    int hintType = std::max(10, height / 64);
    while (hintType > SmallestType && QFontMetrics(Sized(font, hintType, false)).horizontalAdvance(hintText) > inner)
        --hintType;
    hintFont = Sized(font, hintType, false);
    const int hintHeight = LineHeight(hintFont, hintText);
    hint = QRect(margin, height - margin / 2 - hintHeight, inner, hintHeight);

    // The title as large as a 14th of the height allows, smaller where a long
    // name needs the room.
    int titleType = std::max(SmallestType, height / 14);
    for (; titleType > SmallestType; --titleType) {
        if (QFontMetrics(Sized(font, titleType, true)).horizontalAdvance(titleString) <= inner)
            break;
    }
    titleFont = Sized(font, titleType, true);
    const QFontMetrics titleMetrics(titleFont);
    titleText = titleMetrics.elidedText(titleString, Qt::ElideMiddle, inner);
    title = QRect(margin, margin / 2, inner, LineHeight(titleFont, titleText));

    const int top = title.y() + title.height() + margin / 2;
    const QRect body(margin, top, inner, std::max(1, hint.y() - margin / 2 - top));
    const int gap = margin;
    // Type up to an 18th of the height: with few firms on a large screen the
    // table stays a table, not a poster.
    const int largest = height / 18;

    if (text.lines.isEmpty()) {
        chart = body;
        chartFont = Sized(font, std::max(10, std::min(height / 40, std::min(body.width(), body.height()) / 20)), false);
        bodyFont = Sized(font, std::max(SmallestType, height / 30), false);
        headingFont = Sized(font, bodyFont.pixelSize() * 3 / 4, true);
        return;
    }

    // Beside the chart the table takes up to three fifths of the width; above
    // it, a little over half the height; four fifths of either where the
    // chart has only a sentence to say. The way that gives the larger type
    // wins.
    const int share = chartDrawn ? 3 : 4;
    const QSize beside((body.width() - gap) * share / 5, body.height());
    const QSize above(body.width(), (body.height() - gap) * (chartDrawn ? 11 : 16) / 20);
    const int besideType = LargestFitting(font, text, beside, largest);
    const int aboveType = LargestFitting(font, text, above, largest);
    stacked = aboveType > besideType;
    const int unit = stacked ? aboveType : besideType;
    const TableSize measured = Measure(font, unit, text);

    bodyFont = Sized(font, unit, false);
    headingFont = Sized(font, unit * 3 / 4, true);
    columnWidths = measured.columns;
    headingHeight = measured.heading;
    lineHeight = measured.line;
    markerSize = measured.marker;
    const QSize tableSize(std::min(measured.size.width(), body.width()),
                          std::min(measured.size.height(), body.height()));
    if (stacked) {
        table = QRect(QPoint(body.x() + (body.width() - tableSize.width()) / 2, body.y()), tableSize);
        chart = QRect(body.x(), table.y() + table.height() + gap, body.width(),
                      std::max(1, body.height() - table.height() - gap));
    } else {
        table = QRect(body.topLeft(), tableSize);
        chart = QRect(table.x() + table.width() + gap, body.y(), std::max(1, body.width() - table.width() - gap),
                      body.height());
    }
    // A plot needs room for its ticks and labels; a sentence only for itself.
    const int chartRoom = chartDrawn ? std::min(chart.width(), chart.height()) / 20 : chart.height() / 5;
    chartFont = Sized(font, std::max(10, std::min(unit * 3 / 5, chartRoom)), false);
}

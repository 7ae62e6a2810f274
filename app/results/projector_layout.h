// Where the parts of the projector view go at a size, and in what type: the
// title across the top, the ranked table and the chart side by side or one
// above the other (whichever gives the table the larger type), the keys' hint
// at the foot. Geometry and fonts only, measured with the fonts' metrics.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// The ranked table's texts: its titles and a line of cells per firm; the
// cells of markerColumn show the firm's marker before their text.
struct ProjectorTableText {
    QStringList titles;
    QVector<QStringList> lines;
    int markerColumn = 1;
};

class ProjectorLayout {
public:
    // font gives the family; every size is worked out here. chartDrawn: the
    // chart has bars to show, not only a sentence that says why not.
    ProjectorLayout(const QSize& size, const QFont& font, const QString& title, const ProjectorTableText& table,
                    bool chartDrawn, const QString& hint);

    QFont titleFont;
    QRect title;
    // The title as it fits the width: whole, but for a market's name far
    // longer than any class uses, which is cut in the middle.
    QString titleText;

    // The table's lines and its titles; the table is empty where it has no
    // line, and the chart then takes its place.
    QFont bodyFont;
    QFont headingFont;
    QRect table;
    QVector<int> columnWidths;
    int headingHeight = 0;
    int lineHeight = 0;
    int markerSize = 0;
    // The chart below the table rather than beside it: for few firms on a
    // screen that is not much wider than high.
    bool stacked = false;

    QFont chartFont;
    QRect chart;

    QFont hintFont;
    QRect hint;
};

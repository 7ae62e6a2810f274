// How the tests of the results window read and click its league table: by the
// titles of its columns, each on one line as the header's menu shows it.
// Shared by the window's tests, the rank order's and the screen reader's.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QString>
#include <QTableWidget>

// The title of the column on one line, as the header's menu shows it.
inline QString TitleOf(const QTableWidget& table, int column)
{
    return table.horizontalHeaderItem(column)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The column of the title, -1 where there is none.
inline int ColumnOf(const QTableWidget& table, const QString& title)
{
    for (int c = 0; c < table.columnCount(); ++c) {
        if (TitleOf(table, c) == title)
            return c;
    }
    return -1;
}

// The cells of the column of the title, top to bottom; none where no column
// has that title.
inline std::vector<std::string> ColumnCells(const QTableWidget& table, const QString& title)
{
    std::vector<std::string> cells;
    const int column = ColumnOf(table, title);
    for (int row = 0; column >= 0 && row < table.rowCount(); ++row)
        cells.push_back(table.item(row, column)->text().toStdString());
    return cells;
}

// A click on the title of the column, as the mouse gives it.
inline void ClickTitle(const QTableWidget& table, const QString& title)
{
    const int column = ColumnOf(table, title);
    if (column < 0) {
        ADD_FAILURE() << "no column is titled " << title.toStdString();
        return;
    }
    QHeaderView* header = table.horizontalHeader();
    const QPoint point(header->sectionViewportPosition(column) + 4, header->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(point), QPointF(header->viewport()->mapToGlobal(point)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &event);
    }
}

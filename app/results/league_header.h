// The header of the results window's league table: its titles, a long one
// broken onto two lines, and room for the sort arrow in the sorted column
// only, as wide as the arrow (Qt gives every column room as wide as the header
// is high). It decides nothing about the columns; record/ does.
#pragma once

#include <string>

#include <QHeaderView>

class LeagueHeader : public QHeaderView {
public:
    explicit LeagueHeader(QWidget* parent = nullptr);

    // A title of more than one word and at least LongTitle characters on two
    // lines, broken at the blank nearest its middle: "total revenue" over
    // "5,528", so that a column is as wide as its figures.
    static QString titleText(const std::string& title);
    static constexpr int LongTitle = 9;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

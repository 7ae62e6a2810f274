// The standings on the classroom's projector, full screen: the market and
// round as title, the firms ranked by profit/loss and the figure's bars, in
// type sized to the screen. Left and Right step through the rounds, Escape
// leaves. It reads no record: the results window hands it every page.
#pragma once

#include <optional>
#include <vector>

#include <QVector>
#include <QWidget>

#include "app/charts/chart_data.h"
#include "record/league_table.h"

class FigureChart;
class QGridLayout;
class QLabel;

struct ProjectorPage {
    // "Market bay, round 2", "Market bay, initialization".
    QString title;
    // Nothing where the command kept no figures.
    std::optional<std::vector<LeagueRow>> rows;
    ChartData chart;
};

class ProjectorView : public QWidget {
    Q_OBJECT

public:
    // Opens at page shown; the view deletes itself when it is closed.
    ProjectorView(QVector<ProjectorPage> pages, int shown, QWidget* parent = nullptr);

    QLabel* title;
    FigureChart* chart;
    QLabel* hint;

    int shownPage() const { return shown_; }
    // The ranked table as shown, a list of cells per line, the titles first.
    QVector<QStringList> standings() const;

public slots:
    void showPage(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the type to the height: a line of the table is a 24th of it.
    void fitType();
    void fillStandings();

    QVector<ProjectorPage> pages_;
    int shown_ = 0;
    QWidget* table_;
    QGridLayout* grid_;
    QVector<QVector<QLabel*>> cells_;
    QVector<QLabel*> markers_;
};

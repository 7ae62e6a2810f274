// The standings on the classroom's projector, full screen: the market and round
// as title, the ranked firms (their opening balance at the initialization) and
// the figure's bars, in type sized to the screen and the firms. Left and Right
// step through the pages, Escape closes it. It reads no record: it is handed every page.
#pragma once

#include <optional>
#include <vector>

#include <QVector>
#include <QWidget>

#include "app/charts/chart_data.h"
#include "app/results/projector_layout.h"
#include "record/markets/league_table.h"

class FigureChart;
class QLabel;
class QTableWidget;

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

    // Makes a view and shows it full screen on the projector's screen: the
    // second screen where the computer has one, so that the instructor keeps
    // the owner's; else the owner's (or the primary) screen.
    static ProjectorView* showFullScreenOn(QVector<ProjectorPage> pages, int shown, QWidget* owner);

    int shownPage() const { return shown_; }
    // The ranked table as shown, a list of cells per line, the titles first.
    QVector<QStringList> standings() const;

public slots:
    void showPage(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The view's widgets, built once; the view places them by its size (see
    // ProjectorLayout), with no layout of Qt's, so that no part can ask for
    // more than the screen.
    struct Parts {
        QLabel* title = nullptr;
        QTableWidget* table = nullptr;
        FigureChart* chart = nullptr;
        QLabel* hint = nullptr;
    };
    // The tests reach the widgets through it.
    friend struct ProjectorViewProbe;

    // Fills the table with the page's standings; no widget is made.
    void fillTable(const ProjectorPage& page);
    // Sizes the type and places every part at the view's present size.
    void place();

    Parts parts_;
    QVector<ProjectorPage> pages_;
    int shown_ = 0;
    ProjectorTableText tableText_;
};

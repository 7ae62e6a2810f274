// A small chart of profit/loss drawn with QPainter: bars (one per firm, for
// one round) or lines (one per firm, over the rounds). It only draws the
// values it is given; the results window chooses them.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class ProfitChart : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Bars, Lines };

    struct Series {
        QString name;
        // One value per label; a point a series lacks is left out.
        QVector<double> values;
        QVector<bool> present;
    };

    ProfitChart(Kind kind, const QString& title, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    // The labels along the bottom (firms for bars, rounds for lines) and the
    // series (one for bars, one per firm for lines).
    void setData(const QStringList& labels, const QVector<Series>& series);
    const QStringList& labels() const { return labels_; }
    const QVector<Series>& series() const { return series_; }

    QSize sizeHint() const override { return QSize(420, 220); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QString title_;
    QStringList labels_;
    QVector<Series> series_;
};

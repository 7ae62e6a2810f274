// The main window Form1: a title label and a group of three buttons placed at
// fixed pixel positions, with no layout manager. Each click runs one command;
// a failure that ends it is shown in the error box here, so no exception ever
// reaches Qt's event loop. The commands themselves live in game/ and round/.
#pragma once

#include <functional>

#include <QWidget>

#include "app/command_runner.h"

class QGroupBox;
class QLabel;
class QPushButton;
class CommandRecorder;
class QtOperator;
class RandomSource;
struct GameState;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // With a recorder, every command is kept in the instructor's record.
    TForm1(GameState& state, QtOperator& op, RandomSource& random, QWidget* parent = nullptr,
           CommandRecorder* recorder = nullptr);

    QLabel* Label1;
    QGroupBox* GroupBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Makes the outer size, frame included, the designed one, once: as soon
    // as the platform knows the frame (a window manager adds it after the
    // window is shown; with none there is no frame and nothing to do).
    void fitOuterSize();

    // Runs one command through the command runner and shows its failure.
    void runCommand(const std::function<void()>& command);
    // Runs a command that writes the disks, through the record when there is one.
    void runGameCommand(GameCommand command);

    GameState& state_;
    QtOperator& operator_;
    RandomSource& random_;
    CommandRecorder* recorder_;
    bool outerSizeFitted_ = false;
};

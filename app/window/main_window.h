// The main window Form1: a title label and a group of three buttons placed at
// fixed pixel positions, with no layout manager; below them, where the class
// stands and a way to the results. Each click runs one command; a failure that
// ends it is shown in the error box here, so no exception ever reaches Qt's
// event loop. Its widgets are its own. The commands live in game/ and round/,
// the lines it shows are made in record/ and game/.
#pragma once

#include <functional>
#include <string>

#include <QWidget>

#include "app/command_runner.h"

class QGroupBox;
class QSocketNotifier;
class QLabel;
class QPushButton;
class CommandRecorder;
class QtOperator;
class RandomSource;
struct GameState;

// What the window shows of where the class stands, and the way to the
// results. Each part may be left empty: the window then shows nothing of it.
// The lines are UTF-8 with every text from outside in them already in the
// window's form (WindowText), so that no label or name can break a line or
// turn the words around it.
struct ClassView {
    // The market and its last command, from the record.
    std::function<std::string()> marketLine;
    // What drive a: holds now.
    std::function<std::string()> driveLine;
    // Shows an exceptional condition when the mount table changes (see
    // VolumeSource::changeDescriptor); -1 for none.
    int mountChanges = -1;
    // Opens the results window.
    std::function<void()> openResults;
};

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // With a recorder, every command is kept in the instructor's record.
    TForm1(GameState& state, QtOperator& op, RandomSource& random, QWidget* parent = nullptr,
           CommandRecorder* recorder = nullptr, ClassView view = {});

public slots:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    // Shows the lines of the class view afresh.
    void refreshStatus();
    void refreshDriveStatus();

protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // The results window may have changed the record: the line follows when
    // the operator comes back.
    void changeEvent(QEvent* event) override;

private:
    // The window's widgets, made once by the constructor, by the names the
    // game gives them.
    struct Parts {
        QLabel* Label1;
        QGroupBox* GroupBox1;
        QPushButton* Button1;
        QPushButton* Button2;
        QPushButton* Button3;
        // Below the three buttons: where the class stands, and the results.
        QLabel* marketStatus;
        QLabel* driveStatus;
        QPushButton* resultsButton;
    };
    // The tests look at the widgets through tests/app/main_window_probe.h.
    friend struct MainWindowProbe;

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
    ClassView view_;
    // Empty until the constructor makes the widgets.
    Parts parts_{};
    QSocketNotifier* mountNotifier_ = nullptr;
    bool outerSizeFitted_ = false;
};

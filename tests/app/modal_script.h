// Drives the modal boxes a test opens: a timer polls for a modal widget that
// no earlier step has handled and hands it to the next step. A box that turns
// up when no step is left fails the test and is closed, and a watchdog ends a
// loop that never ends, so a wrong box fails a test instead of hanging it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "app/window/input_box.h"

class ModalScript {
public:
    using Step = std::function<void(QWidget* box)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(5);
    }

    std::size_t stepsTaken() const { return next_; }

private:
    void poll()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr || box->property("handledByScript").toBool())
            return;
        box->setProperty("handledByScript", true);
        if (next_ == steps_.size()) {
            ADD_FAILURE() << "unexpected modal box: " << box->windowTitle().toStdString();
            box->close();
            return;
        }
        steps_[next_++](box);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

// While it lives, ends an event loop that is still running after the given
// time with the status 99, so the test fails on the status instead of hanging.
class Watchdog {
public:
    explicit Watchdog(int milliseconds = 10000)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [] {
            ADD_FAILURE() << "the event loop did not end in time";
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
            QCoreApplication::exit(99);
        });
        timer_.start(milliseconds);
    }

private:
    QTimer timer_;
};

// One line that tells a box's kind, title and text, for comparing sequences:
// "notice [title] text", "error [title] text", "question [title] text" or
// "input [caption] prompt [default]".
inline std::string Summary(QWidget* box)
{
    if (auto* message = qobject_cast<QMessageBox*>(box)) {
        std::string kind = "other";
        if (message->icon() == QMessageBox::NoIcon)
            kind = "notice";
        if (message->icon() == QMessageBox::Critical)
            kind = "error";
        if (message->icon() == QMessageBox::Question)
            kind = "question";
        return kind + " [" + message->windowTitle().toStdString() + "] " + message->text().toStdString();
    }
    if (auto* input = qobject_cast<InputBox*>(box)) {
        auto* prompt = input->findChild<QLabel*>();
        auto* field = input->findChild<QLineEdit*>();
        return "input [" + input->windowTitle().toStdString() + "] " + prompt->text().toStdString() + " [" +
               field->text().toStdString() + "]";
    }
    return "unknown [" + box->windowTitle().toStdString() + "]";
}

// Sends one key press and release to the widget that has the keyboard focus
// in the box, as the operator's keyboard would.
inline void PressKey(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = box->focusWidget() != nullptr ? box->focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

// Clicks the button with this caption.
inline void ClickButton(QWidget* box, const QString& caption)
{
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        if (text == caption) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << caption.toStdString() << " in " << Summary(box);
    box->close();
}

inline void ClickOk(QWidget* box)
{
    ClickButton(box, QStringLiteral("OK"));
}

// Replaces the input box's text and chooses "OK" with the mouse.
inline void Answer(QWidget* box, const QString& text)
{
    box->findChild<QLineEdit*>()->setText(text);
    ClickOk(box);
}

// Steps that note each box in seen, as Summary tells it, then leave it: by
// its OK button, by typing the answer and OK, or by Escape. seen must outlive
// the script.
inline ModalScript::Step NoteAndOk(std::vector<std::string>& seen)
{
    return [&seen](QWidget* box) {
        seen.push_back(Summary(box));
        ClickOk(box);
    };
}

inline ModalScript::Step NoteAndAnswer(std::vector<std::string>& seen, const QString& text)
{
    return [&seen, text](QWidget* box) {
        seen.push_back(Summary(box));
        Answer(box, text);
    };
}

inline ModalScript::Step NoteAndEscape(std::vector<std::string>& seen)
{
    return [&seen](QWidget* box) {
        seen.push_back(Summary(box));
        PressKey(box, Qt::Key_Escape);
    };
}

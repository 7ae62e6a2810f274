// The input box: a modal dialog with the caller's caption in its title bar, a
// prompt above one edit field of at most 255 characters, "OK" and "Cancel".
// It returns the field's text on OK and the default text on any other way out;
// the conversion to the game's bytes is the operator's affair.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

class InputBox : public QDialog {
    Q_OBJECT

public:
    InputBox(const QString& caption, const QString& prompt, const QString& defaultText, QWidget* parent = nullptr);

    // Runs the box modally until the operator leaves it.
    QString ask();

private:
    QString defaultText_;
    QLabel* prompt_;
    QLineEdit* field_;
};

// The error box of a failed command: the error text with the stop icon and one
// "OK", below it the file it concerns ("a:resultfile2 is") and the path on
// lines of its own, in a view that wraps it anywhere, never cuts it, and lets
// the whole of it be selected and copied. The box widens for the path up to
// the screen's width and wraps it beyond. It runs nothing and asks nothing.
#pragma once

#include <QMessageBox>
#include <QTextEdit>

// The path, as plain text that wraps at any character, as high as its lines
// at the width it is given, with no frame, background or scroll bars.
class PathView : public QTextEdit {
    Q_OBJECT

public:
    PathView(const QString& path, QWidget* parent = nullptr);

    // The width that shows the path on one line.
    int naturalWidth() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

class ErrorBox : public QMessageBox {
    Q_OBJECT

public:
    // text: the error text as shown (the full stop is already there); lead:
    // the line above the path ("a:resultfile2 is"), or the whole detail
    // where there is no path; path: empty where there is none.
    ErrorBox(const QString& title, const QString& text, const QString& lead, const QString& path);

    // The view of the path; null where there is none.
    PathView* pathView() const { return path_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    PathView* path_ = nullptr;
    bool fitting_ = false;

    // Widens the box (which sized itself for its text) for the path, up to
    // the screen, and makes it as high as the wrapped path needs.
    void fitPath();
};

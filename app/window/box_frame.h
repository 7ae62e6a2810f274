// The frame the boxes share: a dialog whose title bar has a close button only,
// and the width its title needs, since the input box's question is its title.
// It builds no box and sets no text; the operator and the input box do that.
#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// A dialog frame with a title and a close button, no minimize or maximize:
// the window flags make Qt write _MOTIF_WM_HINTS with the close function and
// no minimize or maximize button. Openbox lets no Motif hint remove a button,
// so under openbox the box is also listed as a toolbar window, which openbox
// draws with a close button only. Harmless without X.
void UseDialogFrame(QWidget& box);

// The outer width a title bar needs to show the whole title beside the window
// manager's icon and buttons, at most the width of the box's screen.
int TitleBarWidth(const QWidget& box, const QString& title);

// A message box sizes itself when shown; this makes it at least as wide as
// its title needs. Call it after the last change of text, icon or buttons.
void FitTitle(QMessageBox& box);

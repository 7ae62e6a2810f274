// A text from outside the program as a window's label, box, title or list
// shows it: WindowText (game/outside_text.h) made a QString. Every widget that
// shows such a text takes it from here, never from the bytes directly.
#pragma once

#include <string_view>

#include <QString>

QString ShownText(std::string_view text);

// A tooltip shows what looks like markup as markup; a text that holds a
// market name or a path must show as it is.
QString PlainToolTip(const QString& text);

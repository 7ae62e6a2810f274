// A text from outside the program held as a QString, in the form it may be
// printed to a terminal (see TerminalText in game/outside_text.h, which this
// header brings along for texts held as bytes).
#pragma once

#include <QString>

#include "game/outside_text.h"

// TerminalText for a text held as a QString, as the local 8-bit bytes it
// stands for.
QString TerminalText(const QString& text);

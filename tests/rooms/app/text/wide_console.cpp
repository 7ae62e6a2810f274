// A text-mode file that reaches for Qt Widgets: the room check refuses it.
#include "app/command_runner.h"
#include "app/text/terminal_text.h"
#include <QString>
#include <QWidget>

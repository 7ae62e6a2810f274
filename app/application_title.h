// The application title: the executable's file name without its directory and
// without everything from its first ".", every letter after the first turned
// to lower case. It is shown in the title bar of every notice and error box.
// This is the rule alone; where the path comes from is the application's affair.
#pragma once

#include <QString>

QString ApplicationTitle(const QString& executablePath);

// The executable's file name as it stands, without its directory: the name
// the command line's messages go under.
QString ExecutableName(const QString& executablePath);

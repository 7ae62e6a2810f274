#include "app/application_title.h"

QString ApplicationTitle(const QString& executablePath)
{
    QString name = ExecutableName(executablePath);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    // The first letter keeps its case; only the rest is lowered.
    return name.left(1) + name.mid(1).toLower();
}

QString ExecutableName(const QString& executablePath)
{
    return executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
}

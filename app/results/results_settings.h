// Where the results window keeps what the instructor chose (the columns
// shown, the folder of the last export, the window's size and place): the
// program's settings,
// ~/.config/hotelsim/hotelsim.conf, named here as the program names no
// application to Qt. It holds the names only.
#pragma once

#include <QString>

inline const QString SettingsOrganization = QStringLiteral("hotelsim");
inline const QString SettingsApplication = QStringLiteral("hotelsim");

// The results window's size and place, as QWidget::saveGeometry gives them.
inline const QString WindowGeometryKey = QStringLiteral("results/geometry");

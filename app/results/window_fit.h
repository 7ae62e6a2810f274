// Where the results window opens on a screen: the size it asks for, made no
// larger than the screen's free area less the frame the window manager adds,
// and centred in that area. Pure arithmetic on sizes, so that any screen can
// be tried without one; the window measures itself and its frame.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

// The frame a window manager adds before the window is shown and the real one
// is known: a title bar and thin edges, as most desktops draw them.
inline constexpr QMargins GuessedWindowFrame{4, 32, 4, 4};

// The window's own area (as QWidget::setGeometry takes it) for the wanted
// size on a screen whose free area is available.
QRect FittedWindowGeometry(const QSize& wanted, const QRect& available, const QMargins& frame);

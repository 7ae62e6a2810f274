/*
 * Clamps the wanted size to the area left inside the frame, then centres it there.
 */
#include "app/results/window_fit.h"

#include <algorithm>

QRect FittedWindowGeometry(const QSize& wanted, const QRect& available, const QMargins& frame)
{
    const QRect inside = available.marginsRemoved(frame);
    // std::clamp needs its upper bound no lower than 1, even where the frame exceeds the area.
    const QSize size(std::clamp(wanted.width(), 1, std::max(inside.width(), 1)),
                     std::clamp(wanted.height(), 1, std::max(inside.height(), 1)));
    const QPoint corner(inside.left() + (inside.width() - size.width()) / 2,
                        inside.top() + (inside.height() - size.height()) / 2);
    return QRect(corner, size);
}

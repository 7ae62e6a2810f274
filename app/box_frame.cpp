#include "app/box_frame.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

namespace {

// Window managers draw titles in a font of their own, commonly bold and a
// little larger than the application's; this errs on the wide side.
constexpr double TitleFontScale = 1.25;

// Beside the title: the window icon, the close button, and the margins
// between them, in heights of the title's line.
constexpr int TitleBarAllowanceLines = 5;

QFont TitleFont()
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * TitleFontScale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(static_cast<int>(font.pixelSize() * TitleFontScale));
    return font;
}

} // namespace

void UseDialogFrame(QWidget& box)
{
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

int TitleBarWidth(const QWidget& box, const QString& title)
{
    const QFontMetrics metrics(TitleFont());
    const int wanted = metrics.horizontalAdvance(title) + TitleBarAllowanceLines * metrics.height();
    const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return wanted;
    // The window's own border is outside the title bar's width; leave room for it.
    return std::min(wanted, screen->availableGeometry().width() - 2 * metrics.height());
}

void FitTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    // The frame around the contents is not the layout's: leave it out.
    const QMargins margins = grid->contentsMargins();
    const int width = TitleBarWidth(box, box.windowTitle()) - margins.left() - margins.right();
    if (width <= 0)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  std::max(1, grid->columnCount()));
}

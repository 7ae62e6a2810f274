#include "app/window/box_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// Window managers draw titles in a font of their own, commonly bold and a
// little larger than the application's; this errs on the wide side.
constexpr double TitleFontScale = 1.25;

// Beside the title: the window icon and as many as four buttons (openbox's
// default layout shows icon, iconify, maximize and close wherever a window
// manager does not honour the close-only hint), each with its padding, and
// the margins, in heights of the title's line.
constexpr int TitleBarAllowanceLines = 8;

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

// The X connection of the application, or nothing on another platform
// (offscreen, Wayland).
xcb_connection_t* XConnection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property of the window as bytes, empty when it has none.
std::string Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, window, property, type, 0, 256);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(bytes, static_cast<std::size_t>(std::max(length, 0)));
}

// The name the running window manager gives itself (EWMH), empty when none
// says.
std::string WindowManagerName(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return {};
    const std::string check =
        Property(connection, screen->root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check.size() != sizeof(xcb_window_t))
        return {};
    xcb_window_t manager = XCB_WINDOW_NONE;
    std::memcpy(&manager, check.data(), sizeof manager);
    return Property(connection, manager, Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING"));
}

// Openbox keeps its iconify and maximize buttons on a dialog whatever the
// Motif hints say; it leaves them off a toolbar window. Listing that type
// before the dialog type, just before the box is mapped, gives the box a
// close button alone there, and changes nothing under other window managers,
// which never see it. A modal box keeps the keyboard under openbox whatever
// its type.
class CloseOnlyUnderOpenbox final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* box = qobject_cast<QWidget*>(watched);
        xcb_connection_t* connection = XConnection();
        if (box == nullptr || !box->isWindow() || connection == nullptr)
            return false;
        if (WindowManagerName(connection) != "Openbox")
            return false;
        const xcb_atom_t types[] = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                    Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG"),
                                    Atom(connection, "_NET_WM_WINDOW_TYPE_NORMAL")};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(box->winId()),
                            Atom(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 3, types);
        xcb_flush(connection);
        return false;
    }
};

} // namespace

void UseDialogFrame(QWidget& box)
{
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The show event comes after the native window is made and before it is
    // mapped, which is when a window manager reads the type.
    const QString filterName = QStringLiteral("closeOnlyUnderOpenbox");
    if (box.findChild<QObject*>(filterName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* filter = new CloseOnlyUnderOpenbox(&box);
    filter->setObjectName(filterName);
    box.installEventFilter(filter);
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

#include "app/window/error_box.h"

#include <algorithm>
#include <cmath>

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include "app/window/box_frame.h"

namespace {

// Room the text layout wants beside the glyphs (the cursor's width, rounding),
// so that a path that fits is not wrapped for a pixel.
constexpr int LayoutSlack = 8;

// What the box leaves of the screen's width for the window manager's border.
constexpr int ScreenBorder = 40;

QTextOption WrapAnywhere()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    return option;
}

} // namespace

PathView::PathView(const QString& path, QWidget* parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("errorPath"));
    setReadOnly(true);
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // It reads as the box's text, not as a field.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
    document()->setDocumentMargin(0);
    setPlainText(path);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int PathView::naturalWidth() const
{
    return fontMetrics().horizontalAdvance(toPlainText()) + LayoutSlack;
}

int PathView::heightForWidth(int width) const
{
    QTextDocument layout;
    layout.setDefaultFont(font());
    layout.setDocumentMargin(0);
    layout.setDefaultTextOption(WrapAnywhere());
    layout.setPlainText(toPlainText());
    layout.setTextWidth(std::max(width, 1));
    return static_cast<int>(std::ceil(layout.size().height()));
}

QSize PathView::sizeHint() const
{
    return QSize(naturalWidth(), heightForWidth(naturalWidth()));
}

QSize PathView::minimumSizeHint() const
{
    // Narrow enough for any box; the box widens itself for the path.
    return QSize(fontMetrics().averageCharWidth() * 10, fontMetrics().height());
}

ErrorBox::ErrorBox(const QString& title, const QString& text, const QString& lead, const QString& path)
    : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::NoButton)
{
    // Texts come from files and from what the operator typed; never markup.
    setTextFormat(Qt::PlainText);
    if (!lead.isEmpty())
        setInformativeText(lead);
    // The informative text shares the text's format only by a label's guess;
    // a name may hold a "<".
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    QPushButton* ok = addButton(QMessageBox::Ok);
    setDefaultButton(ok);
    setEscapeButton(ok);
    if (!path.isEmpty()) {
        // Below the text and the lead, above the buttons, in the text's column.
        auto* grid = qobject_cast<QGridLayout*>(layout());
        QWidget* buttons = findChild<QWidget*>(QStringLiteral("qt_msgbox_buttonbox"));
        QWidget* textLabel = findChild<QWidget*>(QStringLiteral("qt_msgbox_label"));
        if (grid != nullptr && buttons != nullptr && textLabel != nullptr) {
            int buttonRow = 0, buttonColumn = 0, buttonRows = 0, buttonColumns = 0;
            grid->getItemPosition(grid->indexOf(buttons), &buttonRow, &buttonColumn, &buttonRows, &buttonColumns);
            int textRow = 0, textColumn = 0, textRows = 0, textColumns = 0;
            grid->getItemPosition(grid->indexOf(textLabel), &textRow, &textColumn, &textRows, &textColumns);
            grid->removeWidget(buttons);
            path_ = new PathView(path, this);
            grid->addWidget(path_, buttonRow, textColumn, 1, 1);
            grid->addWidget(buttons, buttonRow + 1, buttonColumn, buttonRows, buttonColumns);
        }
    }
    UseDialogFrame(*this);
    FitTitle(*this);
}

void ErrorBox::showEvent(QShowEvent* event)
{
    QMessageBox::showEvent(event);
    fitPath();
}

bool ErrorBox::event(QEvent* event)
{
    const bool handled = QMessageBox::event(event);
    // The message box sizes itself again on a layout request; the path's
    // width is put back after it.
    if (event->type() == QEvent::LayoutRequest)
        fitPath();
    return handled;
}

void ErrorBox::fitPath()
{
    if (path_ == nullptr || fitting_ || !isVisible())
        return;
    fitting_ = true;
    layout()->activate();
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = shownOn != nullptr ? shownOn->availableGeometry().width() - ScreenBorder : width();
    const int around = width() - path_->width();
    const int wanted = std::max(width(), std::min(screenWidth, around + path_->naturalWidth()));
    // It keeps its centre, where it was placed.
    QRect place = geometry();
    const QPoint centre = place.center();
    setFixedSize(wanted, layout()->totalHeightForWidth(wanted));
    place.setSize(size());
    place.moveCenter(centre);
    if (shownOn != nullptr)
        place.moveLeft(std::max(place.left(), shownOn->availableGeometry().left() + ScreenBorder / 2));
    setGeometry(place);
    fitting_ = false;
}

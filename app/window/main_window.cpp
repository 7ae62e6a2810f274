#include "app/window/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include "app/command_runner.h"
#include "app/game_text.h"
#include "app/window/qt_operator.h"
#include "app/window/shown_text.h"
#include "game/state.h"

namespace {

// The designed place and outer size of the window on the screen.
constexpr int FormLeft = 192;
constexpr int FormTop = 107;
constexpr int FormOuterWidth = 652;
constexpr int FormOuterHeight = 492;

// The designed height of the title label at its designed text.
constexpr int LabelHeight = 29;

QFont DesignedFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QPushButton* MakeButton(const QString& caption, int top, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(32, top, 225, 49);
    // The window has no default button: Enter presses only a focused button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Where the class view goes: below the group of buttons, which keep their
// designed places.
constexpr int StatusLeft = 88;
constexpr int StatusTop = 312;
constexpr int StatusWidth = 380;
constexpr int StatusLineHeight = 22;
constexpr int ResultsLeft = 480;
constexpr int ResultsWidth = 112;
constexpr int ResultsHeight = 44;

QLabel* MakeStatusLine(int top, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The lines name markets and sticks as their owners wrote them: plain
    // text, one line, cut short rather than wrapped.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setGeometry(StatusLeft, top, StatusWidth, StatusLineHeight);
    return label;
}

// The line as it fits the label, the whole of it in the tooltip. The line is
// the window's form already: it holds no line end and no direction control.
void ShowLine(QLabel& label, const std::string& line)
{
    const QString text = FormedText(line);
    const QString shown = ElidedText(label.fontMetrics(), text, label.width());
    label.setText(shown);
    label.setToolTip(shown == text ? QString() : PlainToolTip(text));
}

} // namespace

TForm1::TForm1(GameState& state, QtOperator& op, RandomSource& random, QWidget* parent, CommandRecorder* recorder,
               ClassView view)
    : QWidget(parent), state_(state), operator_(op), random_(random), recorder_(recorder), view_(std::move(view))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Hotel simulation Velm programme"));
    setFont(DesignedFont(11, false));
    // The button-face colour of the platform's palette, not the window colour.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    parts_.Label1 = new QLabel(QStringLiteral("Quillfen Games"), this);
    parts_.Label1->setObjectName(QStringLiteral("Label1"));
    parts_.Label1->setFont(DesignedFont(24, true));
    parts_.Label1->setAlignment(Qt::AlignCenter);
    parts_.Label1->adjustSize();
    parts_.Label1->setGeometry(64, 8, parts_.Label1->width(), LabelHeight);

    parts_.GroupBox1 = new QGroupBox(QStringLiteral("Please Click here"), this);
    parts_.GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    parts_.GroupBox1->setGeometry(88, 72, 289, 225);

    parts_.Button1 = MakeButton(QStringLiteral("Initialize"), 24, parts_.GroupBox1);
    parts_.Button1->setObjectName(QStringLiteral("Button1"));
    parts_.Button2 = MakeButton(QStringLiteral("Read Students Disks"), 88, parts_.GroupBox1);
    parts_.Button2->setObjectName(QStringLiteral("Button2"));
    parts_.Button3 = MakeButton(QStringLiteral("End"), 152, parts_.GroupBox1);
    parts_.Button3->setObjectName(QStringLiteral("Button3"));
    QWidget::setTabOrder(parts_.Button1, parts_.Button2);
    QWidget::setTabOrder(parts_.Button2, parts_.Button3);

    connect(parts_.Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(parts_.Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(parts_.Button3, &QPushButton::clicked, this, &TForm1::Button3Click);

    parts_.marketStatus = MakeStatusLine(StatusTop, this);
    parts_.marketStatus->setObjectName(QStringLiteral("marketStatus"));
    parts_.driveStatus = MakeStatusLine(StatusTop + StatusLineHeight, this);
    parts_.driveStatus->setObjectName(QStringLiteral("driveStatus"));
    parts_.resultsButton = new QPushButton(QStringLiteral("Results"), this);
    parts_.resultsButton->setObjectName(QStringLiteral("resultsButton"));
    parts_.resultsButton->setGeometry(ResultsLeft, StatusTop, ResultsWidth, ResultsHeight);
    parts_.resultsButton->setAutoDefault(false);
    parts_.resultsButton->setVisible(static_cast<bool>(view_.openResults));
    connect(parts_.resultsButton, &QPushButton::clicked, this, [this] {
        if (view_.openResults)
            view_.openResults();
    });
    QWidget::setTabOrder(parts_.Button3, parts_.resultsButton);
    // A stick that comes or goes shows at once, and costs nothing meanwhile.
    if (view_.mountChanges >= 0) {
        mountNotifier_ = new QSocketNotifier(view_.mountChanges, QSocketNotifier::Exception, this);
        connect(mountNotifier_, &QSocketNotifier::activated, this, &TForm1::refreshDriveStatus);
    }
    refreshStatus();

    // The designed size is the outer one, but the frame is only known once the
    // window is shown: the client gets the whole size until then.
    move(FormLeft, FormTop);
    resize(FormOuterWidth, FormOuterHeight);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    QTimer::singleShot(0, this, &TForm1::fitOuterSize);
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    fitOuterSize();
}

void TForm1::fitOuterSize()
{
    if (outerSizeFitted_ || !isVisible())
        return;
    const QSize frame = frameGeometry().size() - size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    outerSizeFitted_ = true;
    resize(FormOuterWidth - frame.width(), FormOuterHeight - frame.height());
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshStatus();
}

void TForm1::refreshStatus()
{
    if (view_.marketLine)
        ShowLine(*parts_.marketStatus, view_.marketLine());
    refreshDriveStatus();
}

void TForm1::refreshDriveStatus()
{
    if (view_.driveLine)
        ShowLine(*parts_.driveStatus, view_.driveLine());
}

void TForm1::Button1Click()
{
    runGameCommand(GameCommand::Initialize);
}

void TForm1::Button2Click()
{
    runGameCommand(GameCommand::ReadStudentsDisks);
}

void TForm1::Button3Click()
{
    runCommand([this] {
        operator_.ShowNotice("see ya later aligator");
        // The loop ends when it returns from this handler.
        QCoreApplication::exit(0);
    });
}

void TForm1::runCommand(const std::function<void()>& command)
{
    const std::optional<CommandError> failure = RunCommandReporting(state_, command);
    if (failure)
        operator_.showError(*failure);
}

void TForm1::runGameCommand(GameCommand command)
{
    const GameCommandOutcome outcome = RunGameCommand(state_, operator_, random_, command, recorder_);
    if (outcome.failure)
        operator_.showError(*outcome.failure);
    if (outcome.report)
        operator_.ShowNotice(*outcome.report);
    if (outcome.recordProblem)
        operator_.ShowNotice(*outcome.recordProblem);
    refreshStatus();
}

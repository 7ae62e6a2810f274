#include "app/application.h"

#include <iostream>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "app/application_title.h"
#include "app/console.h"
#include "app/main_window.h"
#include "app/qt_operator.h"
#include "app/window_probe.h"

namespace {

// The directory that stands for drive a: when --disk is not given, relative to
// the working directory.
const char* const DefaultDiskDirectory = "A";

// The title when the executable's name yields none.
const char* const FallbackTitle = "hotelsim";

// The exit status for a command line that cannot be obeyed.
constexpr int UsageStatus = 2;

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Why the window could not be opened, for the line that says so: the
// platform named on the command line or in the environment, else the
// displays that the environment names.
QString WhyNoWindow(const QString& platformOption)
{
    const QString platform = !platformOption.isEmpty() ? platformOption : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return QStringLiteral("the window's platform \"") + platform + QStringLiteral("\" could not be started");
    QStringList displays;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!qEnvironmentVariableIsEmpty(variable))
            displays << QString::fromLatin1(variable) + QLatin1Char('=') + qEnvironmentVariable(variable);
    }
    return QStringLiteral("the display could not be reached (") + displays.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

// A name for the program where the executable's path yields none.
QString OrFallback(const QString& name)
{
    return name.isEmpty() ? QString::fromLatin1(FallbackTitle) : name;
}

QString ProgramName(const QStringList& arguments)
{
    return OrFallback(arguments.isEmpty() ? QString() : ExecutableName(arguments.constFirst()));
}

void Print(std::ostream& stream, const QString& text)
{
    stream << text.toLocal8Bit().constData() << std::flush;
}

} // namespace

Application::Application(int& argc, char** argv)
    : argc_(argc), argv_(argv), state_(fileSystem_, DefaultDiskDirectory)
{
}

int Application::run()
{
    QStringList arguments;
    for (int i = 0; i < argc_; ++i)
        arguments << QString::fromLocal8Bit(argv_[i]);
    const QString program = ProgramName(arguments);

    QCommandLineParser parser;
    // Qt's own "-platform NAME" has a single dash; it must not read as -p -l ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "The instructor's tool of the hotel business game: it initializes a market and\n"
        "plays its rounds, exchanging text files with the students' disks."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    const QCommandLineOption console(QStringLiteral("console"),
                                     QStringLiteral("Runs in text mode instead of the window "
                                                    "(the default when there is no display)."));
    const QCommandLineOption disk(QStringLiteral("disk"),
                                  QStringLiteral("The directory that stands for drive A: "
                                                 "(default: the folder A in the working directory)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("The Qt platform plugin for the window, as for "
                                                     "any Qt program."),
                                      QStringLiteral("NAME"));
    parser.addOptions({help, version, console, disk, platform});

    if (!parser.parse(arguments)) {
        Print(std::cerr, program + QStringLiteral(": ") + parser.errorText() + QStringLiteral("\nTry '") +
                             program + QStringLiteral(" --help'.\n"));
        return UsageStatus;
    }
    if (parser.isSet(help)) {
        // With no application object the parser cannot know the program's name.
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), program);
        Print(std::cout, text);
        return 0;
    }
    if (parser.isSet(version)) {
        Print(std::cout, QStringLiteral("hotelsim " HOTELSIM_VERSION "\n"));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        Print(std::cerr, program + QStringLiteral(": unexpected argument '") +
                             parser.positionalArguments().constFirst() + QStringLiteral("'\n"));
        return UsageStatus;
    }
    if (parser.isSet(disk)) {
        const QString directory = parser.value(disk);
        if (directory.isEmpty()) {
            Print(std::cerr, program + QStringLiteral(": --disk needs a directory\n"));
            return UsageStatus;
        }
        state_.files.setDiskDirectory(directory.toLocal8Bit().toStdString());
    }

    if (parser.isSet(console))
        return runConsole();
    const bool platformGiven = parser.isSet(platform) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformGiven && !HasDisplay()) {
        Print(std::cerr, program + QStringLiteral(": no display found, running in text mode\n"));
        return runConsole();
    }
    // Text mode is only the way out when the window cannot be had at all;
    // Qt would end this process on the failure, so a child tries first.
    if (!WindowCanOpen(argc_, argv_)) {
        Print(std::cerr, program + QStringLiteral(": ") + WhyNoWindow(parser.value(platform)) +
                             QStringLiteral(", running in text mode\n"));
        return runConsole();
    }
    return runWindow();
}

int Application::runConsole()
{
    return RunConsole(state_, random_, std::cin, std::cout, std::cerr, isatty(STDIN_FILENO) == 1);
}

int Application::runWindow()
{
    QApplication application(argc_, argv_);
    QtOperator op(OrFallback(ApplicationTitle(argc_ > 0 ? QString::fromLocal8Bit(argv_[0]) : QString())));
    TForm1 form(state_, op, random_);
    form.show();
    return application.exec();
}

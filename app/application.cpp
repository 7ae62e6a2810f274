#include "app/application.h"

#include <iostream>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QStringList>

#include "app/application_title.h"
#include "app/console.h"
#include "app/descriptor_input.h"
#include "app/main_window.h"
#include "app/qt_operator.h"
#include "game/drive_session.h"

namespace {

// The directory of the game state before the command line is read; the
// command line always sets drive a: (--disk, or the removable disk).
const char* const DefaultDiskDirectory = "A";

// The title when the executable's name yields none.
const char* const FallbackTitle = "hotelsim";

// The exit status for a command line that cannot be obeyed.
constexpr int UsageStatus = 2;

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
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
                                  QStringLiteral("A fixed directory that stands for drive A: for the "
                                                 "whole run (default: the removable disk, such as a USB "
                                                 "stick, that is in the computer at each file statement)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption media(QStringLiteral("media"),
                                   QStringLiteral("Counts every file system mounted on a folder below DIR "
                                                  "as a removable disk, and no other (default: the "
                                                  "writable disks the system reports as removable or on "
                                                  "USB or MMC)."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("The Qt platform plugin for the window, as for "
                                                     "any Qt program."),
                                      QStringLiteral("NAME"));
    parser.addOptions({help, version, console, disk, media, platform});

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
    if (parser.isSet(disk) && parser.isSet(media)) {
        Print(std::cerr, program + QStringLiteral(": --disk and --media exclude each other\n"));
        return UsageStatus;
    }
    if (parser.isSet(disk)) {
        const QString directory = parser.value(disk);
        if (directory.isEmpty()) {
            Print(std::cerr, program + QStringLiteral(": --disk needs a directory\n"));
            return UsageStatus;
        }
        const std::string folder = directory.toLocal8Bit().toStdString();
        state_.files.setDiskDirectory(folder);
        fixedDrive_.emplace(volumes_, folder);
        state_.files.setDiskLocator(&*fixedDrive_);
    }
    if (!parser.isSet(disk)) {
        std::string mediaFolder;
        if (parser.isSet(media)) {
            const QString directory = parser.value(media);
            mediaFolder = volumes_.canonicalFolder(directory.toLocal8Bit().toStdString());
            if (directory.isEmpty() || mediaFolder.empty()) {
                Print(std::cerr, program + QStringLiteral(": --media needs an existing directory\n"));
                return UsageStatus;
            }
        }
        removableDrive_.emplace(volumes_, fileSystem_, mediaFolder);
        UseRemovableDrive(state_, *removableDrive_);
    }

    if (parser.isSet(console))
        return runConsole();
    const bool platformGiven = parser.isSet(platform) || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!platformGiven && !HasDisplay()) {
        Print(std::cerr, program + QStringLiteral(": no display found, running in text mode\n"));
        return runConsole();
    }
    return runWindow();
}

int Application::runConsole()
{
    // Read through a buffer of our own, so that a wait for a disk can poll
    // standard input and still see the lines already read into the buffer.
    DescriptorInput buffer(STDIN_FILENO);
    std::istream input(&buffer);
    return RunConsole(state_, random_, input, std::cout, std::cerr, STDIN_FILENO);
}

int Application::runWindow()
{
    QApplication application(argc_, argv_);
    QtOperator op(OrFallback(ApplicationTitle(argc_ > 0 ? QString::fromLocal8Bit(argv_[0]) : QString())));
    TForm1 form(state_, op, random_);
    form.show();
    return application.exec();
}

// The main of every test of the window, the boxes and the text mode: the
// widgets need one QApplication for the whole run, made before any test, and
// settings of their own, apart from the user's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

// The status of a run that skipped a test; the tests' CMake file names it too.
constexpr int SkippedStatus = 77;

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says this for every box it sizes, and for every
// menu it pops up; it tells nothing about the program and buries the test
// output.
void QuietOffscreenHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QStringLiteral("This plugin does not support propagateSizeHints()") ||
        message == QStringLiteral("This plugin does not support raise()") ||
        message == QStringLiteral("This plugin does not support grabbing the keyboard"))
        return;
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qtHandler = qInstallMessageHandler(QuietOffscreenHandler);
    QApplication application(argc, argv);
    // The windows remember choices in the user's settings; a test run keeps
    // its own, so that it neither reads nor changes the user's.
    const QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    const int status = RUN_ALL_TESTS();
    // A run that skipped a test this machine cannot run, and failed none,
    // says so to ctest by its status (the tests' SKIP_RETURN_CODE). A failure
    // keeps its own status, so that a skip never hides it.
    if (status == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        return SkippedStatus;
    return status;
}

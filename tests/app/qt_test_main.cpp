// The main of every test of the window, the boxes and the text mode: the
// widgets need one QApplication for the whole run, made before any test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says this for every box it sizes; it tells nothing
// about the program and buries the test output.
void QuietOffscreenHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QStringLiteral("This plugin does not support propagateSizeHints()"))
        return;
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qtHandler = qInstallMessageHandler(QuietOffscreenHandler);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}

// Runs the program itself in a test: the executable this build made, in a
// chosen folder, with the input on its standard input, to its end. It keeps
// the program's record out of the user's data folder; it does not talk to the
// program line by line. Also: a record copied to where such a run finds it,
// and where its output holds a byte that could steer a terminal.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// How a run of the program ended: its exit status (-1 where it did not end
// normally) and all it printed.
struct ProgramOutcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Copies the record into the working directory's data folder, where
// RunProgram has the program find its record.
inline void PlaceRecord(const std::string& record, const std::string& workingDirectory)
{
    std::filesystem::create_directories(workingDirectory + "/.data");
    std::filesystem::copy(record, workingDirectory + "/.data/hotelsim", std::filesystem::copy_options::recursive);
}

// The environment of a machine with no display at all.
inline QProcessEnvironment NoDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return environment;
}

// Runs the program in the working directory with the input on its standard
// input, to its end; executable: another path to the program, such as a link
// under another name.
inline ProgramOutcome RunProgram(const QStringList& arguments, const std::string& input,
                                 const std::string& workingDirectory,
                                 const QProcessEnvironment& environment = NoDisplay(),
                                 const QString& executable = QStringLiteral(HOTELSIM_EXECUTABLE))
{
    QProcess process;
    // The instructor's record goes into the test's own folder, never the
    // user's data folder.
    QProcessEnvironment withRecord = environment;
    if (!withRecord.contains(QStringLiteral("XDG_DATA_HOME")))
        withRecord.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(workingDirectory + "/.data"));
    // So do the settings the windows remember.
    if (!withRecord.contains(QStringLiteral("XDG_CONFIG_HOME")))
        withRecord.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(workingDirectory + "/.config"));
    process.setProcessEnvironment(withRecord);
    process.setWorkingDirectory(QString::fromStdString(workingDirectory));
    process.start(executable, arguments);
    ProgramOutcome outcome;
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << "the program did not start";
        return outcome;
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "the program did not end";
        process.kill();
        process.waitForFinished();
        return outcome;
    }
    outcome.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.out = process.readAllStandardOutput().toStdString();
    outcome.err = process.readAllStandardError().toStdString();
    return outcome;
}

// The index of the first byte that could steer a terminal: a control other
// than LF and TAB, DEL, or a C1 byte (the texts here hold no other byte
// above 0x7F); npos when there is none.
inline std::size_t FirstSteeringByte(const std::string& printed)
{
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto byte = static_cast<unsigned char>(printed[i]);
        const bool control = (byte < 0x20 && byte != '\n' && byte != '\t') || (byte >= 0x7f && byte <= 0x9f);
        if (control)
            return i;
    }
    return std::string::npos;
}

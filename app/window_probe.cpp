#include "app/window_probe.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <QGuiApplication>

namespace {

// A display that takes longer than this to answer is as good as none: the
// operator would otherwise wait on a blank terminal.
constexpr auto ProbeTimeout = std::chrono::seconds(10);
constexpr auto ProbePollInterval = std::chrono::milliseconds(5);

// The child's status when Qt gave up on the platform.
constexpr int ProbeFailedStatus = 1;

// Qt reports a platform that cannot start as a fatal message and then aborts;
// ending the child here instead spares the desktop a crash report and a core
// file for what is no crash.
void ExitOnFatalMessage(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        _exit(ProbeFailedStatus);
}

[[noreturn]] void RunProbe(int argc, char** argv)
{
    qInstallMessageHandler(ExitOnFatalMessage);
    // Should anything else abort the child, it leaves no core file either.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Qt's own complaints would only repeat, less plainly, the one line the
    // application prints; the child's standard streams go nowhere.
    const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nowhere >= 0) {
        dup2(nowhere, STDIN_FILENO);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
    }
    // Starting the application starts the platform, or aborts. It is left
    // undestroyed: _exit ends the child without running anything of the parent's.
    new QGuiApplication(argc, argv);
    _exit(0);
}

// Waits for the child's status until the timeout; nothing when it did not
// end in time or cannot be waited for.
std::optional<int> WaitForProbe(pid_t child)
{
    const auto deadline = std::chrono::steady_clock::now() + ProbeTimeout;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(ProbePollInterval);
    }
}

} // namespace

bool WindowCanOpen(int argc, char** argv)
{
    // A parent that ignores SIGCHLD hands that on to us, and then no child
    // could be waited for: the default holds while the probe runs.
    struct sigaction waitable = {};
    waitable.sa_handler = SIG_DFL;
    struct sigaction previous = {};
    sigaction(SIGCHLD, &waitable, &previous);
    const pid_t child = fork();
    // Without a child there is no safe try: open the window as always.
    if (child < 0) {
        sigaction(SIGCHLD, &previous, nullptr);
        return true;
    }
    if (child == 0)
        RunProbe(argc, argv);
    const std::optional<int> status = WaitForProbe(child);
    if (!status) {
        kill(child, SIGKILL);
        while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    }
    sigaction(SIGCHLD, &previous, nullptr);
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

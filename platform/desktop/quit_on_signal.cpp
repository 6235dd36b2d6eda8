#include "platform/desktop/quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace platform::desktop {

#ifdef Q_OS_UNIX
namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe work here: wake the event loop through the socket pair.
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[0], &byte, 1);
}
} // namespace

bool catchTerminationSignals()
{
    if (g_signalPipe[0] != -1)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return false;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return true;
}

void quitOnTerminationSignals(QObject* context)
{
    static bool listening = false;
    if (listening || !catchTerminationSignals())
        return;
    listening = true;
    // A signal caught before this point is still waiting in the socket pair and quits once the
    // event loop runs.
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char byte;
        [[maybe_unused]] auto n = ::read(g_signalPipe[1], &byte, 1);
        // exit, not quit: quit first asks every window to close, and a window that holds its close
        // requests for its own close path would keep the program running.
        QCoreApplication::exit(0);
    });
}
#else
bool catchTerminationSignals()
{
    return true;
}
void quitOnTerminationSignals(QObject*) {}
#endif

} // namespace platform::desktop

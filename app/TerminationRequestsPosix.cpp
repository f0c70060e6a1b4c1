// SPDX-License-Identifier: MIT
#include "app/TerminationRequests.h"

#include <QDialog>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace {

// The write end of a socket pair: a signal handler may only make
// async-signal-safe calls, so it writes a byte that the event loop reads.
int g_signalWriter = -1;

void onSignal(int)
{
    const char byte = 1;
    // Nothing to do when it fails: a byte already waiting does the same.
    [[maybe_unused]] const auto written = ::write(g_signalWriter, &byte, 1);
}

} // namespace

void closeOnTerminationRequest(QDialog& window)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) != 0)
        return;
    g_signalWriter = ends[0];
    auto* notifier = new QSocketNotifier(ends[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, reader = ends[1]] {
        char byte = 0;
        while (::read(reader, &byte, 1) > 0) {
        }
        window.reject();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
}

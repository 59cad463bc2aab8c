/*
 * Carries signals from the handler to the event loop through a socket pair: HandleSignal writes
 * the number to one end, and a notifier on the other calls readSignal, which emits it. The pair is
 * global because a signal handler gets no object.
 */
#include "UnixSignalWatcher.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>

namespace {

// The handler may only do async-signal-safe work: it writes the signal number into a
// socket that the event loop watches.
int g_signalFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void HandleSignal(int signalNumber) {
    // The write may change errno while the interrupted code has yet to read its own.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
    errno = savedErrno;
}

}  // namespace

UnixSignalWatcher::UnixSignalWatcher(QObject* parent) : QObject(parent) {
    if (g_signalFds[0] != -1 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalFds) != 0) {
        return;
    }
    ::fcntl(g_signalFds[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignalWatcher::readSignal);

    struct sigaction action {};
    action.sa_handler = HandleSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        ::sigaction(s, &action, nullptr);
}

UnixSignalWatcher::~UnixSignalWatcher() {
    if (m_notifier == nullptr)
        return;
    // The handlers go before the sockets, or a late signal would write to a closed descriptor.
    for (const int s : kSignals)
        ::signal(s, SIG_DFL);
    ::close(g_signalFds[0]);
    ::close(g_signalFds[1]);
    g_signalFds[0] = g_signalFds[1] = -1;
}

void UnixSignalWatcher::readSignal() {
    unsigned char byte = 0;
    // One byte is one signal; the notifier fires again while more are waiting.
    if (::read(g_signalFds[1], &byte, 1) == 1)
        emit quitRequested(byte);
}

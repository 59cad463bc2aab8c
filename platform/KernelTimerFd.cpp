/*
 * Passes timer calls straight to the kernel; with no expiry pending, a read fails at once with
 * EAGAIN, as the descriptor is non-blocking.
 */
#include "KernelTimerFd.h"

#include <unistd.h>

int KernelTimerFd::Create() {
    return timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
}

int KernelTimerFd::SetTime(int fd, int flags, const itimerspec& value) {
    return timerfd_settime(fd, flags, &value, nullptr);
}

ssize_t KernelTimerFd::Read(int fd, std::uint64_t& expirations) {
    return ::read(fd, &expirations, sizeof expirations);
}

void KernelTimerFd::Close(int fd) {
    ::close(fd);
}

#pragma once

#include "TimerFd.h"

// The real calls: a non-blocking CLOCK_REALTIME timer, closed on exec.
class KernelTimerFd : public TimerFd {
public:
    int Create() override;
    int SetTime(int fd, int flags, const itimerspec& value) override;
    ssize_t Read(int fd, std::uint64_t& expirations) override;
    void Close(int fd) override;
};

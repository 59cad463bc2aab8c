#pragma once

#include <sys/timerfd.h>
#include <sys/types.h>
#include <cstdint>

// The kernel's timer calls the wall-clock timer is made of. A test stands in for them to
// show a clock set or a timer refused, neither of which it can bring about for real.
// Failures return -1 and leave the cause in errno, as the calls themselves do.
class TimerFd {
public:
    virtual ~TimerFd() = default;
    // A non-blocking timer on CLOCK_REALTIME.
    virtual int Create() = 0;
    virtual int SetTime(int fd, int flags, const itimerspec& value) = 0;
    // The expirations since the last read; EAGAIN: none yet, ECANCELED: the clock was set.
    virtual ssize_t Read(int fd, std::uint64_t& expirations) = 0;
    virtual void Close(int fd) = 0;
};

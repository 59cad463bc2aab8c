#pragma once

#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "TimerFd.h"

// Stands in for the kernel's timer calls: a real eventfd for the timer, which a socket
// notifier can watch and the test makes readable, the failures the test chooses, and every
// aim it was given.
class FakeTimerFd : public TimerFd {
public:
    struct Aim {
        int flags;
        itimerspec value;
    };

    ~FakeTimerFd() override {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    int Create() override {
        if (createError != 0) {
            errno = createError;
            return -1;
        }
        m_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        return m_fd;
    }
    int SetTime(int, int flags, const itimerspec& value) override {
        aims.push_back({flags, value});
        if (setTimeError != 0) {
            errno = setTimeError;
            return -1;
        }
        return 0;
    }
    ssize_t Read(int fd, std::uint64_t& expirations) override {
        ++reads;
        std::uint64_t count = 0;
        const ssize_t n = ::read(fd, &count, sizeof count);
        if (n < 0)
            return n;
        if (readError != 0) {
            errno = readError;
            return -1;
        }
        expirations = count;
        return n;
    }
    void Close(int fd) override {
        if (fd == m_fd)
            m_fd = -1;
        ::close(fd);
    }

    // The timer becomes readable, and its read fails with `error`: ECANCELED when the clock
    // was set under it, EAGAIN when another reader was first.
    void Wake(int error) {
        readError = error;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
    }

    int createError = 0;  // non-zero: Create fails with this errno
    int setTimeError = 0;
    int readError = 0;
    int reads = 0;
    std::vector<Aim> aims;

private:
    int m_fd = -1;
};

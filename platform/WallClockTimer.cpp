#include "WallClockTimer.h"

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "TimerFd.h"

WallClockTimer::WallClockTimer(TimerFd& calls, QObject* parent) : QObject(parent), m_calls(calls) {
    m_coarse.setSingleShot(true);
    // Precise: an alarm's window is five seconds, which a coarse timer's slack of 5 % of a
    // minute would miss.
    m_coarse.setTimerType(Qt::PreciseTimer);
    connect(&m_coarse, &QTimer::timeout, this, &WallClockTimer::OnCoarseTimeout);
    m_fd = m_calls.Create();
    if (m_fd < 0) {
        FallBack("cannot make the wall-clock timer", errno);
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockTimer::OnReadable);
}

WallClockTimer::~WallClockTimer() {
    if (m_fd >= 0)
        m_calls.Close(m_fd);
}

void WallClockTimer::Aim(WallInstant at) {
    using namespace std::chrono;
    // Beyond what a timespec holds in any case: nothing is due.
    if (at >= WallInstant::max() - hours(24 * 365)) {
        Disarm();
        return;
    }
    m_at = at;
    m_bAimed = true;
    if (m_fd >= 0) {
        const auto sinceEpoch = at.time_since_epoch();
        const auto whole = floor<seconds>(sinceEpoch);
        itimerspec aim{};
        aim.it_value.tv_sec = static_cast<time_t>(whole.count());
        aim.it_value.tv_nsec =
            static_cast<long>(duration_cast<nanoseconds>(sinceEpoch - whole).count());
        if (aim.it_value.tv_sec <= 0 && aim.it_value.tv_nsec == 0)
            aim.it_value.tv_nsec = 1;  // an all-zero value would disarm it instead
        if (m_calls.SetTime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, aim) == 0) {
            m_coarse.stop();
            return;
        }
        const int error = errno;
        // An earlier aim must not fire early.
        const itimerspec off{};
        m_calls.SetTime(m_fd, TFD_TIMER_ABSTIME, off);
        FallBack("cannot aim the wall-clock timer", error);
    }
    AimCoarse();
}

void WallClockTimer::Disarm() {
    m_coarse.stop();
    m_bAimed = false;
    if (m_fd < 0)
        return;
    const itimerspec off{};
    m_calls.SetTime(m_fd, TFD_TIMER_ABSTIME, off);
}

void WallClockTimer::OnReadable() {
    std::uint64_t expirations = 0;
    // ECANCELED: the clock was set; the timer is still aimed at its old instant.
    const ssize_t n = m_calls.Read(m_fd, expirations);
    if (n < 0 && errno == EAGAIN)
        return;
    m_bAimed = false;
    emit Fired();
}

void WallClockTimer::FallBack(const char* what, int error) {
    if (m_bWarned)
        return;
    m_bWarned = true;
    qWarning(
        "velkor: %s (%s); alarms wait on a coarse timer, which sees a clock set up to a "
        "minute late",
        what, std::strerror(error));
}

void WallClockTimer::AimCoarse() {
    using namespace std::chrono;
    // Counted on the steady clock, which does not follow a clock set: look again in time.
    const auto left = ceil<milliseconds>(m_at - system_clock::now());
    m_coarse.start(std::clamp(left, milliseconds(0), kCoarseLook));
}

void WallClockTimer::OnCoarseTimeout() {
    if (std::chrono::system_clock::now() < m_at) {
        AimCoarse();
        return;
    }
    m_bAimed = false;
    emit Fired();
}

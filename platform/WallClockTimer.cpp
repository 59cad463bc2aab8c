#include "WallClockTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>

WallClockTimer::WallClockTimer(QObject* parent) : QObject(parent) {
    m_fd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    if (m_fd < 0) {
        qWarning("velkor: no wall-clock timer, alarms cannot fire: %s", std::strerror(errno));
        return;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &WallClockTimer::OnReadable);
}

WallClockTimer::~WallClockTimer() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void WallClockTimer::Aim(WallInstant at) {
    if (m_fd < 0)
        return;
    using namespace std::chrono;
    // Beyond what a timespec holds in any case: nothing is due.
    if (at >= WallInstant::max() - hours(24 * 365)) {
        Disarm();
        return;
    }
    const auto sinceEpoch = at.time_since_epoch();
    const auto whole = floor<seconds>(sinceEpoch);
    itimerspec aim{};
    aim.it_value.tv_sec = static_cast<time_t>(whole.count());
    aim.it_value.tv_nsec =
        static_cast<long>(duration_cast<nanoseconds>(sinceEpoch - whole).count());
    if (aim.it_value.tv_sec <= 0 && aim.it_value.tv_nsec == 0)
        aim.it_value.tv_nsec = 1;  // an all-zero value would disarm it instead
    if (timerfd_settime(m_fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &aim, nullptr) != 0) {
        qWarning("velkor: cannot aim the wall-clock timer: %s", std::strerror(errno));
        return;
    }
    m_bAimed = true;
}

void WallClockTimer::Disarm() {
    if (m_fd < 0)
        return;
    const itimerspec off{};
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &off, nullptr);
    m_bAimed = false;
}

void WallClockTimer::OnReadable() {
    std::uint64_t expirations = 0;
    // ECANCELED: the clock was set; the timer is still aimed at its old instant.
    const ssize_t n = ::read(m_fd, &expirations, sizeof expirations);
    if (n < 0 && errno == EAGAIN)
        return;
    m_bAimed = false;
    emit Fired();
}

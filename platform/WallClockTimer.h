#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "LocalClock.h"

class QSocketNotifier;
class TimerFd;

// A single-shot timer on the wall clock (CLOCK_REALTIME, at an absolute instant): it fires
// once the clock reaches the instant, at once after a resume that passed it, and never
// before it. When the clock is set while it is aimed it fires at once as well, so whoever
// aimed it looks at the time again.
// Where the kernel's timer cannot be made or aimed, a coarse timer stands in, aimed at the
// same instant: it sees a clock set only when it next looks, at least once a minute.
class WallClockTimer : public QObject {
    Q_OBJECT

public:
    // The calls must outlive the timer.
    explicit WallClockTimer(TimerFd& calls, QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Replaces any earlier aim; AlarmSchedule::kNever-like far instants disarm it.
    void Aim(WallInstant at);
    void Disarm();
    bool IsAimed() const { return m_bAimed; }

    // How often the coarse timer looks at the wall clock at the longest.
    static constexpr std::chrono::milliseconds kCoarseLook = std::chrono::minutes(1);

signals:
    // The instant has come, or the clock was set.
    void Fired();

private:
    void OnReadable();
    // Falls back to the coarse timer for this aim, saying why the first time.
    void FallBack(const char* what, int error);
    void AimCoarse();
    void OnCoarseTimeout();

    TimerFd& m_calls;
    int m_fd = -1;
    bool m_bAimed = false;
    bool m_bWarned = false;
    WallInstant m_at;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_coarse;
};

#pragma once

#include <QObject>

#include "LocalClock.h"

class QSocketNotifier;

// A single-shot timer on the wall clock (CLOCK_REALTIME, at an absolute instant): it fires
// once the clock reaches the instant, at once after a resume that passed it, and never
// before it. When the clock is set while it is aimed it fires at once as well, so whoever
// aimed it looks at the time again.
class WallClockTimer : public QObject {
    Q_OBJECT

public:
    explicit WallClockTimer(QObject* parent = nullptr);
    ~WallClockTimer() override;

    // Replaces any earlier aim; AlarmSchedule::kNever-like far instants disarm it.
    void Aim(WallInstant at);
    void Disarm();
    bool IsAimed() const { return m_bAimed; }

signals:
    // The instant has come, or the clock was set.
    void Fired();

private:
    void OnReadable();

    int m_fd = -1;
    bool m_bAimed = false;
    QSocketNotifier* m_notifier = nullptr;
};

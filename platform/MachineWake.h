#pragma once

#include "KernelTimerFd.h"
#include "SleepWatch.h"
#include "TimeZoneWatch.h"
#include "WakeSource.h"
#include "WallClockTimer.h"

// The machine's own wake-ups for the alarm clock: the wall-clock timer (which also hears the
// clock being set), the time-zone watch and logind's resume.
class MachineWake final : public WakeSource {
    Q_OBJECT

public:
    explicit MachineWake(QObject* parent = nullptr);

    void Aim(WallInstant at) override { m_timer.Aim(at); }
    void Disarm() override { m_timer.Disarm(); }

private:
    KernelTimerFd m_calls;
    WallClockTimer m_timer{m_calls};
    TimeZoneWatch m_zoneWatch;
    SleepWatch m_sleepWatch;
};

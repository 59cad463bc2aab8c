#include "MachineWake.h"

MachineWake::MachineWake(QObject* parent) : WakeSource(parent) {
    // The timer fires on a clock set too; either way the alarm clock looks at the time.
    connect(&m_timer, &WallClockTimer::Fired, this, &WakeSource::Due);
    connect(&m_zoneWatch, &TimeZoneWatch::Changed, this, &WakeSource::TimeChanged);
    connect(&m_sleepWatch, &SleepWatch::Resumed, this, &WakeSource::TimeChanged);
}

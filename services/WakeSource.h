#pragma once

#include <QObject>

#include "LocalClock.h"

// What wakes the alarm clock: the instant it was aimed at, on the clock the alarms read, and
// every change that moves the local time under it (the clock set, the time zone changed, a
// resume from sleep).
class WakeSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Replaces any earlier aim.
    virtual void Aim(WallInstant at) = 0;
    virtual void Disarm() = 0;

signals:
    // The aimed instant has come.
    void Due();
    // The local time may have jumped: look at the clock again.
    void TimeChanged();
};

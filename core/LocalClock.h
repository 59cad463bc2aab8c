#pragma once

#include <chrono>

// Local wall-clock time, time zone and daylight saving applied. The date serves the
// once-a-day rule of the alarms; a time without one (all zero) lies on one endless day.
struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    // Seconds east of UTC: tells the two readings of a wall time apart, the repeated hour
    // of the autumn night's or another zone's.
    long utcOffset = 0;
};

// An instant on the wall clock (what CLOCK_REALTIME counts), independent of any time zone.
using WallInstant = std::chrono::system_clock::time_point;

// The instant broken down in the process's time zone (TZ, else /etc/localtime).
LocalTime LocalTimeAt(WallInstant instant);
// The instant a local time names, by its date, time and offset; whole seconds.
WallInstant InstantOf(const LocalTime& time);

// Where the alarm clock reads the time; tests put in a clock they set by hand.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual WallInstant Instant() const = 0;
    // The instant at which the machine's clock, which wakes the alarm clock, reaches the
    // given instant of this clock: the same one, unless a test set this clock by hand.
    virtual WallInstant OnMachineClock(WallInstant instant) const { return instant; }

    LocalTime Now() const { return LocalTimeAt(Instant()); }
};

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

// Where the alarm clock reads the time; tests put in a clock they set by hand.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual WallInstant Instant() const = 0;
};

#pragma once

// Local wall-clock time of day, time zone and daylight saving applied.
struct LocalTime {
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};

// Where the alarm clock reads the time; tests put in a clock they set by hand.
class LocalClock {
public:
    virtual ~LocalClock() = default;
    virtual LocalTime Now() const = 0;
};

#pragma once

#include <chrono>
#include <ctime>

#include "LocalClock.h"

// A clock that says the time the test sets: half a minute past noon on 2026-06-15 unless
// told otherwise. It stands still (FakeWake counts the wait to an aim from it).
class FakeClock : public LocalClock {
public:
    FakeClock() { Set({12, 0, 30}); }
    explicit FakeClock(LocalTime time) { Set(time); }

    WallInstant Instant() const override { return instant; }

    // A local time, on 2026-06-15 unless it carries a date.
    void Set(LocalTime time) {
        std::tm tm{};
        tm.tm_year = (time.year != 0 ? time.year : 2026) - 1900;
        tm.tm_mon = (time.month != 0 ? time.month : 6) - 1;
        tm.tm_mday = time.day != 0 ? time.day : 15;
        tm.tm_hour = time.hour;
        tm.tm_min = time.minute;
        tm.tm_sec = time.second;
        tm.tm_isdst = -1;
        instant = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    }

    WallInstant instant;
};

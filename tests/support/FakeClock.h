#pragma once

#include "LocalClock.h"

// A clock that says the time the test sets: half a minute past noon unless told otherwise.
class FakeClock : public LocalClock {
public:
    FakeClock() = default;
    explicit FakeClock(LocalTime time) : now(time) {}
    LocalTime Now() const override { return now; }

    LocalTime now{12, 0, 30};
};

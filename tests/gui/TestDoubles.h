#pragma once

#include <string_view>

#include "LocalClock.h"
#include "ShellOpen.h"

// A clock that says the time the test sets: half a minute past noon unless told otherwise.
class FakeClock : public LocalClock {
public:
    FakeClock() = default;
    explicit FakeClock(LocalTime time) : now(time) {}
    LocalTime Now() const override { return now; }

    LocalTime now{12, 0, 30};
};

// A shell that starts nothing and says every start was made.
class NoShell : public ShellOpen {
public:
    bool Open(std::string_view, std::string_view, std::string_view, int) override { return true; }
};

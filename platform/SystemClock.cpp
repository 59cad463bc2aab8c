#include "SystemClock.h"

WallInstant SystemClock::Instant() const {
    // The fine clock, the one the alarm timer runs on: time() reads a coarse copy that can
    // lag a few milliseconds and show the old second just after a full minute.
    return std::chrono::system_clock::now();
}

#include "SystemClock.h"

#include <chrono>
#include <ctime>

LocalTime SystemClock::Now() const {
    // The fine clock, the one the tick is aimed with: time() reads a coarse copy that can
    // lag a few milliseconds and show the old second just after a full minute.
    const std::time_t now = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

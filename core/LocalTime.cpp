#include "LocalTime.h"

#include <ctime>

LocalTime LocalTimeAt(WallInstant instant) {
    // Whole seconds, rounded down: to_time_t alone may round a time just before a full
    // minute up to it.
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(instant));
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_hour,    local.tm_min,  local.tm_sec,   local.tm_year + 1900,
            local.tm_mon + 1, local.tm_mday, local.tm_gmtoff};
}

WallInstant InstantOf(const LocalTime& time) {
    using namespace std::chrono;
    const sys_days date = year(time.year) / month(static_cast<unsigned>(time.month)) /
                          day(static_cast<unsigned>(time.day));
    return WallInstant(date) + hours(time.hour) + minutes(time.minute) + seconds(time.second) -
           seconds(time.utcOffset);
}

#include "AlarmSchedule.h"
#include "LocalTime.h"

#include <algorithm>
#include <ctime>

namespace AlarmSchedule {

namespace {

using std::chrono::seconds;

// How many dates ahead an alarm time is looked for: today's may be over and tomorrow's
// skipped by the clocks going forward.
constexpr int kDaysAhead = 3;

// The local date `days` after the one of `today`, whatever its length.
LocalTime DateAfter(const LocalTime& today, int days) {
    std::tm tm{};
    tm.tm_year = today.year - 1900;
    tm.tm_mon = today.month - 1;
    tm.tm_mday = today.day + days;
    tm.tm_hour = 12;  // noon exists on every date, whatever the clocks do at night
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return LocalTimeAt(std::chrono::system_clock::from_time_t(t));
}

// The start of the alarm minute hour:minute on the date of `date`, as an instant, for one
// reading of daylight saving. False when that reading does not give this wall time: the
// minute lies in the hour the clocks skip, or that reading is not in force on the date.
bool MinuteStart(const LocalTime& date, int hour, int minute, int isdst, WallInstant& start) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = isdst;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1))
        return false;
    start = std::chrono::system_clock::from_time_t(t);
    const LocalTime back = LocalTimeAt(start);
    return back.year == date.year && back.month == date.month && back.day == date.day &&
           back.hour == hour && back.minute == minute && back.second == 0;
}

// The next window of group g that can still fire: `now` when one is open, else the start of
// the next one.
WallInstant NextWindow(const GroupTable& groups, const AlarmClock& alarms, int g, WallInstant now,
                       const LocalTime& local) {
    const int hour = groups.m_nHour[g];
    const int minute = groups.m_nMinute[g];
    WallInstant next = kNever;
    for (int days = 0; days < kDaysAhead && next == kNever; ++days) {
        const LocalTime date = days == 0 ? local : DateAfter(local, days);
        if (alarms.FiredOn(g, date, hour, minute))
            continue;
        // On the night the clocks go back the minute comes twice, once per reading.
        for (int isdst : {1, 0}) {
            WallInstant start;
            if (!MinuteStart(date, hour, minute, isdst, start))
                continue;
            if (start + seconds(AlarmClock::kFireWindowSeconds) <= now)
                continue;  // over: nothing fires late
            if (start <= now) {
                if (alarms.IsArmed(g))
                    return now;
                continue;
            }
            next = std::min(next, start);
        }
    }
    return next;
}

}  // namespace

WallInstant NextCheck(const GroupTable& groups, const AlarmClock& alarms, WallInstant now) {
    const LocalTime local = LocalTimeAt(now);
    WallInstant next = kNever;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        if (!alarms.IsArmed(g)) {
            // Armed again by the first check after second 55 of a minute.
            const WallInstant rearm =
                local.second > AlarmClock::kRearmAfterSecond
                    ? now
                    : std::chrono::floor<seconds>(now) +
                          seconds(AlarmClock::kRearmAfterSecond + 1 - local.second);
            next = std::min(next, rearm);
        }
        // Hours and minutes out of range never match the clock.
        if (groups.m_bSetAlarm[g] == 0 || groups.m_nHour[g] < 0 || groups.m_nHour[g] > 23 ||
            groups.m_nMinute[g] < 0 || groups.m_nMinute[g] > 59)
            continue;
        next = std::min(next, NextWindow(groups, alarms, g, now, local));
    }
    return next;
}

}  // namespace AlarmSchedule

// The alarm clock as the program runs it: it checks only at the moments the schedule names
// (a wake-up comes a little late, never early), and checks and asks again whenever the
// clock is set, the time zone changes or the machine resumes.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "AlarmClock.h"
#include "AlarmSchedule.h"
#include "LocalTime.h"
#include "ScopedTimeZone.h"

namespace {

using namespace std::chrono_literals;

// A UTC time "2026-10-25 00:30:00" as an instant, whatever the zone in force.
WallInstant Utc(const char* text) {
    std::tm tm{};
    strptime(text, "%Y-%m-%d %H:%M:%S", &tm);
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// "<group> 02:30:00 CEST": a start, in the local time and zone of the moment it happened.
std::string LocalStamp(WallInstant at) {
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(at));
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%H:%M:%S %Z", &tm);
    return text;
}

class Machine : public AlarmActions {
public:
    // The controller's wake-up: one check, then the next moment to wake at.
    void Wake(WallInstant at) {
        now = at;
        alarms.CheckAlarms(groups, LocalTimeAt(now), *this);
        next = AlarmSchedule::NextCheck(groups, alarms, now);
        EXPECT_GT(next, now) << "would check again at once, for ever";
    }
    // The alarm dialog of group g confirmed at `at`: the clock is aimed again, not checked.
    void Confirm(WallInstant at, int g, int on, int hour, int minute) {
        now = at;
        alarms.AlarmConfirmed(groups, g, on, hour, minute);
        groups.m_bSetAlarm[g] = on;
        groups.m_nHour[g] = hour;
        groups.m_nMinute[g] = minute;
        next = AlarmSchedule::NextCheck(groups, alarms, now);
    }
    // Sleeps from wake-up to wake-up until `end`, each one `late` after its moment.
    void RunUntil(WallInstant end, std::chrono::milliseconds late = 1ms) {
        while (next != AlarmSchedule::kNever && next + late <= end)
            Wake(next + late);
        now = end;
    }
    void PlayLaunchSound() override {}
    void StartGroup(int nGroup) override {
        starts.push_back(std::to_string(nGroup) + " " + LocalStamp(now));
    }

    GroupTable groups;
    AlarmClock alarms;
    WallInstant now;
    WallInstant next = AlarmSchedule::kNever;
    std::vector<std::string> starts;
};

struct Step {
    enum Kind {
        Run,   // time passes to `at`
        Jump,  // the clock is set to `at`, or the machine resumes at `at`: a check at once
        Zone,  // the system's time zone becomes `zone`: a check at once
        OK,    // the alarm dialog of group 0 is confirmed with `alarm`
    } kind;
    const char* at;  // UTC
    const char* zone = nullptr;
    struct {
        int on, hour, minute;
    } alarm{};
};

struct Case {
    const char* name;
    std::vector<std::pair<int, int>> alarms;  // group g's alarm: hour, minute
    std::vector<Step> steps;                  // the first is the start of the program
    std::vector<std::string> starts;
    const char* nextCheck;  // UTC, after the last step; nullptr for never
};

class AlarmScheduleTest : public ::testing::TestWithParam<Case> {};

TEST_P(AlarmScheduleTest, StartsWhatTheWallClockSays) {
    ScopedTimeZone zone("Europe/Berlin");
    ASSERT_EQ(LocalStamp(Utc("2026-10-25 00:30:00")), "02:30:00 CEST")
        << "the zone database for Europe/Berlin is missing (package tzdata)";
    const Case& c = GetParam();
    Machine m;
    for (std::size_t g = 0; g < c.alarms.size(); ++g) {
        m.groups.m_bSetAlarm[g] = 1;
        m.groups.m_nHour[g] = c.alarms[g].first;
        m.groups.m_nMinute[g] = c.alarms[g].second;
    }
    for (const Step& step : c.steps) {
        if (step.kind == Step::Run) {
            m.RunUntil(Utc(step.at));
            continue;
        }
        if (step.kind == Step::OK) {
            m.Confirm(Utc(step.at), 0, step.alarm.on, step.alarm.hour, step.alarm.minute);
            continue;
        }
        if (step.kind == Step::Zone)
            ScopedTimeZone::Change(step.zone);
        m.Wake(Utc(step.at));
    }
    EXPECT_EQ(m.starts, c.starts);
    EXPECT_EQ(m.next, c.nextCheck ? Utc(c.nextCheck) : AlarmSchedule::kNever);
}

// Group 0 at 07:30 on a summer day in Berlin (05:30 UTC), unless a case says otherwise.
INSTANTIATE_TEST_SUITE_P(
    Nights, AlarmScheduleTest,
    ::testing::Values(
        // 02:30 comes twice: once at CEST, once an hour later at CET. One start.
        Case{"AutumnNight",
             {{2, 30}, {3, 30}},
             {{Step::Jump, "2026-10-24 22:00:00"}, {Step::Run, "2026-10-25 22:00:00"}},
             {"0 02:30:00 CEST", "1 03:30:00 CET"},
             "2026-10-26 01:30:00"},
        // Velkor starts at 02:40 summer time, after the first 02:30: the second one counts.
        // A schedule that let the C library pick the reading (tm_isdst -1) would find only
        // one of the two passes: this case or AutumnNight would miss its start.
        Case{"AutumnNightStartedBetweenThePasses",
             {{2, 30}},
             {{Step::Jump, "2026-10-25 00:40:00"}, {Step::Run, "2026-10-25 22:00:00"}},
             {"0 02:30:00 CET"},
             "2026-10-26 01:30:00"},
        // The alarm dialog confirmed between the passes with nothing changed: still once.
        Case{"AutumnNightAlarmConfirmedUnchanged",
             {{2, 30}},
             {{Step::Jump, "2026-10-24 22:00:00"},
              {Step::Run, "2026-10-25 00:45:00"},
              {Step::OK, "2026-10-25 00:45:00", nullptr, {1, 2, 30}},
              {Step::Run, "2026-10-25 22:00:00"}},
             {"0 02:30:00 CEST"},
             "2026-10-26 01:30:00"},
        // Switched off and on again, or set to another time and back: a new alarm each time.
        Case{"AutumnNightAlarmSwitchedOffAndOn",
             {{2, 30}},
             {{Step::Jump, "2026-10-24 22:00:00"},
              {Step::Run, "2026-10-25 00:45:00"},
              {Step::OK, "2026-10-25 00:45:00", nullptr, {0, 2, 30}},
              {Step::OK, "2026-10-25 00:46:00", nullptr, {1, 2, 30}},
              {Step::Run, "2026-10-25 22:00:00"}},
             {"0 02:30:00 CEST", "0 02:30:00 CET"},
             "2026-10-26 01:30:00"},
        Case{"AutumnNightAlarmMovedAMinuteAndBack",
             {{2, 30}},
             {{Step::Jump, "2026-10-24 22:00:00"},
              {Step::Run, "2026-10-25 00:45:00"},
              {Step::OK, "2026-10-25 00:45:00", nullptr, {1, 2, 31}},
              {Step::OK, "2026-10-25 00:46:00", nullptr, {1, 2, 30}},
              {Step::Run, "2026-10-25 22:00:00"}},
             {"0 02:30:00 CEST", "0 02:30:00 CET"},
             "2026-10-26 01:30:00"},
        Case{"AutumnNightAlarmMovedAnHourAndBack",
             {{2, 30}},
             {{Step::Jump, "2026-10-24 22:00:00"},
              {Step::Run, "2026-10-25 00:45:00"},
              {Step::OK, "2026-10-25 00:45:00", nullptr, {1, 3, 30}},
              {Step::OK, "2026-10-25 00:46:00", nullptr, {1, 2, 30}},
              {Step::Run, "2026-10-25 22:00:00"}},
             {"0 02:30:00 CEST", "0 02:30:00 CET"},
             "2026-10-26 01:30:00"},
        // 02:30 never comes: missed, and nothing fires late; 03:30 fires once.
        Case{"SpringNight",
             {{2, 30}, {3, 30}},
             {{Step::Jump, "2026-03-28 23:00:00"}, {Step::Run, "2026-03-29 22:00:00"}},
             {"1 03:30:00 CEST"},
             "2026-03-30 00:30:00"},
        Case{"ClockSetBackAMinuteAfterTheStart",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 05:00:00"},
              {Step::Run, "2026-06-15 05:30:30"},
              {Step::Jump, "2026-06-15 05:29:30"},
              {Step::Run, "2026-06-15 05:35:00"}},
             {"0 07:30:00 CEST"},
             "2026-06-16 05:30:00"},
        Case{"ClockSetForwardPastTheWindow",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 05:00:00"},
              {Step::Run, "2026-06-15 05:29:50"},
              {Step::Jump, "2026-06-15 05:30:07"},
              {Step::Run, "2026-06-15 05:35:00"}},
             {},
             "2026-06-16 05:30:00"},
        Case{"ClockSetForwardIntoTheWindow",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 05:00:00"}, {Step::Jump, "2026-06-15 05:30:03"}},
             {"0 07:30:03 CEST"},
             "2026-06-15 05:30:56"},
        // The alarm is a local time: in London 07:30 comes an hour later.
        Case{"TimeZoneChanged",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 04:00:00"},
              {Step::Zone, "2026-06-15 04:10:00", "Europe/London"},
              {Step::Run, "2026-06-15 06:31:00"}},
             {"0 07:30:00 BST"},
             "2026-06-16 06:30:00"},
        // Berlin's 07:30 has fired; New York's 07:30 of the same date is another moment.
        Case{"TimeZoneChangedAfterTheStart",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 05:00:00"},
              {Step::Run, "2026-06-15 05:40:00"},
              {Step::Zone, "2026-06-15 05:40:00", "America/New_York"},
              {Step::Run, "2026-06-15 12:00:00"}},
             {"0 07:30:00 CEST", "0 07:30:00 EDT"},
             "2026-06-16 11:30:00"},
        Case{"ResumedInsideTheWindow",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 05:00:00"}, {Step::Jump, "2026-06-15 05:30:04"}},
             {"0 07:30:04 CEST"},
             "2026-06-15 05:30:56"},
        Case{"ResumedAfterTheWindow",
             {{7, 30}},
             {{Step::Jump, "2026-06-15 05:00:00"}, {Step::Jump, "2026-06-15 05:30:05"}},
             {},
             "2026-06-16 05:30:00"},
        Case{"NoAlarmOnNeverWakes", {}, {{Step::Jump, "2026-06-15 05:00:00"}}, {}, nullptr}),
    [](const auto& param) { return std::string(param.param.name); });

// The moments between the schedule's are not needed: a check at any of them starts nothing.
TEST(AlarmSchedule, NothingHappensBetweenTheMomentsItNames) {
    ScopedTimeZone zone("Europe/Berlin");
    GroupTable groups;
    for (int g : {0, 3}) {
        groups.m_bSetAlarm[g] = 1;
        groups.m_nHour[g] = 7;
        groups.m_nMinute[g] = 30 + g;
    }
    Machine scheduled;
    scheduled.groups = groups;
    scheduled.Wake(Utc("2026-06-15 05:29:00"));
    scheduled.RunUntil(Utc("2026-06-15 05:36:00"));
    Machine ticking;
    ticking.groups = groups;
    for (WallInstant t = Utc("2026-06-15 05:29:00"); t < Utc("2026-06-15 05:36:00"); t += 250ms)
        ticking.Wake(t);
    EXPECT_EQ(scheduled.starts, ticking.starts);
    EXPECT_EQ(scheduled.starts, (std::vector<std::string>{"0 07:30:00 CEST", "3 07:33:00 CEST"}));
}

// An alarm set while its window is open (the alarm dialog confirmed at 07:30:02) is due at
// once; one that fired is not, until its re-arm.
TEST(AlarmSchedule, AnAlarmSetInsideItsWindowIsDueAtOnce) {
    ScopedTimeZone zone("Europe/Berlin");
    Machine m;
    m.Wake(Utc("2026-06-15 05:30:02"));
    m.groups.m_bSetAlarm[1] = 1;
    m.groups.m_nHour[1] = 7;
    m.groups.m_nMinute[1] = 30;
    EXPECT_EQ(AlarmSchedule::NextCheck(m.groups, m.alarms, m.now), m.now);
    m.Wake(m.now);
    EXPECT_EQ(m.starts, std::vector<std::string>{"1 07:30:02 CEST"});
    EXPECT_EQ(m.next, Utc("2026-06-15 05:30:56"));
}

// A group that fired is disarmed until second 56, even when its memory of the day is
// forgotten: checking at once would check back to back until the window closes.
TEST(AlarmSchedule, AFiredGroupWaitsForItsRearmAfterItsDayIsForgotten) {
    ScopedTimeZone zone("Europe/Berlin");
    Machine m;
    m.groups.m_bSetAlarm[2] = 1;
    m.groups.m_nHour[2] = 7;
    m.groups.m_nMinute[2] = 30;
    m.Wake(Utc("2026-06-15 05:30:01"));
    m.alarms.Rearm(2);
    m.Wake(Utc("2026-06-15 05:30:02"));
    EXPECT_EQ(m.starts, std::vector<std::string>{"2 07:30:01 CEST"});
    EXPECT_EQ(m.next, Utc("2026-06-15 05:30:56"));
}

}  // namespace

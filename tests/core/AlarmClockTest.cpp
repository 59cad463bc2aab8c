#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AlarmClock.h"

namespace {

// Records what the alarm did, in order: "sound" and "start <g>".
class RecordingActions : public AlarmActions {
public:
    void PlayLaunchSound() override { events.push_back("sound"); }
    void StartGroup(int nGroup) override { events.push_back("start " + std::to_string(nGroup)); }
    std::vector<std::string> events;
};

struct Check {
    LocalTime at;
    std::vector<std::string> expected;
};

void RunChecks(AlarmClock& clock, const GroupTable& t, const std::vector<Check>& checks) {
    for (const Check& check : checks) {
        RecordingActions actions;
        clock.CheckAlarms(t, check.at, actions);
        EXPECT_EQ(actions.events, check.expected)
            << check.at.hour << ":" << check.at.minute << ":" << check.at.second;
    }
}

GroupTable AlarmAt(int g, int hour, int minute) {
    GroupTable t;
    t.m_bSetAlarm[g] = 1;
    t.m_nHour[g] = hour;
    t.m_nMinute[g] = minute;
    return t;
}

// A time on 2026-06-15, or on another day of that month.
LocalTime At(int hour, int minute, int second, int day = 15) {
    return {hour, minute, second, 2026, 6, day};
}

TEST(AlarmClock, FiresOnceInTheWindowAndRearmsLateInTheMinute) {
    const GroupTable t = AlarmAt(0, 7, 30);
    AlarmClock clock;
    RunChecks(clock, t,
              {{At(7, 29, 59), {}},
               {At(7, 30, 0), {"sound", "start 0"}},
               {At(7, 30, 0), {}},
               {At(7, 30, 4), {}},
               {At(7, 30, 55), {}},
               {At(7, 31, 0), {}}});
    EXPECT_FALSE(clock.IsArmed(0));
    RunChecks(clock, t, {{At(7, 31, 56), {}}});
    EXPECT_TRUE(clock.IsArmed(0));
    // The same minute of the next day fires again.
    RunChecks(clock, t, {{At(7, 30, 1, 16), {"sound", "start 0"}}});
}

TEST(AlarmClock, StartedInsideOrAfterTheWindow) {
    const GroupTable t = AlarmAt(0, 7, 30);
    AlarmClock late;
    RunChecks(late, t, {{At(7, 30, 4), {"sound", "start 0"}}});
    AlarmClock tooLate;
    RunChecks(tooLate, t, {{At(7, 30, 5), {}}, {At(7, 30, 59), {}}});
}

TEST(AlarmClock, GroupsSharingATimeFireInOneCheckInGroupOrder) {
    GroupTable t = AlarmAt(3, 12, 0);
    for (int g : {1, 4}) {
        t.m_bSetAlarm[g] = 1;
        t.m_nHour[g] = 12;
    }
    AlarmClock clock;
    RunChecks(clock, t,
              {{At(12, 0, 0), {"sound", "start 1", "sound", "start 3", "sound", "start 4"}}});
}

TEST(AlarmClock, OffSilentAndOutOfRangeAlarms) {
    GroupTable t = AlarmAt(2, 6, 0);
    t.m_bPlaySound = 0;
    t.m_bSetAlarm[4] = 0;  // off: never fires
    t.m_nHour[4] = 6;
    t.m_bSetAlarm[0] = 1;  // hour 24 never matches the clock
    t.m_nHour[0] = 24;
    t.m_bSetAlarm[1] = -1;  // any non-zero flag is on
    t.m_nHour[1] = 6;
    AlarmClock clock;
    RunChecks(clock, t, {{At(6, 0, 0), {"start 1", "start 2"}}, {At(0, 0, 0), {}}});
}

// The hour the clocks go back shows 02:30 twice, a clock set back shows a minute again: the
// group starts once that day, unless its alarm was edited in between.
TEST(AlarmClock, FiresOncePerDayForTheSameAlarmTime) {
    GroupTable t = AlarmAt(0, 2, 30);
    AlarmClock clock;
    RunChecks(clock, t,
              {{At(2, 30, 0), {"sound", "start 0"}},
               {At(2, 59, 59), {}},
               {At(2, 30, 0), {}},  // the second pass of the hour
               {At(2, 30, 0, 16), {"sound", "start 0"}}});
    clock.Rearm(0);
    RunChecks(clock, t, {{At(2, 30, 59, 16), {}}, {At(2, 30, 1, 16), {"sound", "start 0"}}});
    // Another alarm time on the same day is another alarm.
    t.m_nMinute[0] = 31;
    RunChecks(clock, t, {{At(2, 30, 56, 16), {}}, {At(2, 31, 0, 16), {"sound", "start 0"}}});
    clock.ArmAll();
    t.m_nMinute[0] = 30;
    RunChecks(clock, t, {{At(2, 30, 2, 16), {"sound", "start 0"}}});
}

}  // namespace

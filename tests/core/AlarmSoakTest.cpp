// Three simulated days of the alarm clock on a real time zone's wall clock: a normal day,
// the day daylight saving starts and the day it ends, all five groups with alarms. Checked
// twice: in 100 ms ticks with jitter and the occasional lost second, and only at the moments
// the schedule names, each a little late; both must start the same groups.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>

#include "AlarmClock.h"
#include "AlarmSchedule.h"
#include "LocalTime.h"
#include "ScopedTimeZone.h"

namespace {

struct Fire {
    int group;
    std::tm at;
};

class FireLog : public AlarmActions {
public:
    void PlayLaunchSound() override { ++sounds; }
    void StartGroup(int nGroup) override { fires.push_back({nGroup, now}); }
    std::tm now{};
    int sounds = 0;
    std::vector<Fire> fires;
};

std::time_t LocalMidnight(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

struct Day {
    int year, month, day;
    std::array<int, GroupTable::kGroupCount> expectedFires;
};

enum class Driver { Ticks, Schedule };

class AlarmSoak : public ::testing::TestWithParam<Driver> {};

TEST_P(AlarmSoak, ThreeDaysInBerlinAcrossBothDaylightSavingSwitches) {
    ScopedTimeZone berlin("Europe/Berlin");
    ASSERT_EQ(LocalMidnight(2026, 3, 30) - LocalMidnight(2026, 3, 29), 23 * 3600)
        << "the zone database for Europe/Berlin is missing (package tzdata)";

    GroupTable t;
    t.m_bPlaySound = 1;
    // 02:30 lies in the hour that is skipped in March and repeated in October.
    const int alarms[GroupTable::kGroupCount][2] = {{2, 30}, {0, 0}, {7, 30}, {7, 30}, {23, 59}};
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        t.m_bSetAlarm[g] = 1;
        t.m_nHour[g] = alarms[g][0];
        t.m_nMinute[g] = alarms[g][1];
    }
    const Day days[] = {{2026, 6, 15, {1, 1, 1, 1, 1}},
                        {2026, 3, 29, {0, 1, 1, 1, 1}},
                        {2026, 10, 25, {1, 1, 1, 1, 1}}};

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> jitterMs(-30, 30);
    std::uniform_int_distribution<int> lostSecond(0, 4999);
    std::uniform_int_distribution<int> lateMs(0, 300);
    AlarmClock clock;
    FireLog log;
    for (const Day& day : days) {
        log.fires.clear();
        const std::time_t begin = LocalMidnight(day.year, day.month, day.day);
        const std::time_t end = LocalMidnight(day.year, day.month, day.day + 1);
        // Milliseconds since the day's start; each tick reads the wall clock once.
        for (long long ms = 0; ms < (end - begin) * 1000LL;) {
            const WallInstant now =
                std::chrono::system_clock::from_time_t(begin) + std::chrono::milliseconds(ms);
            const std::time_t seconds = begin + static_cast<std::time_t>(ms / 1000);
            localtime_r(&seconds, &log.now);
            clock.CheckAlarms(t, LocalTimeAt(now), log);
            if (GetParam() == Driver::Ticks) {
                ms += 100 + jitterMs(random);
                if (lostSecond(random) == 0)
                    ms += 1000;  // the machine was busy for a second
                continue;
            }
            const WallInstant next = AlarmSchedule::NextCheck(t, clock, now);
            ASSERT_GT(next, now) << "a check right after a check";
            ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     next - std::chrono::system_clock::from_time_t(begin))
                     .count() +
                 lateMs(random);
        }
        std::array<int, GroupTable::kGroupCount> fired{};
        for (const Fire& fire : log.fires) {
            ++fired[fire.group];
            EXPECT_EQ(fire.at.tm_hour, alarms[fire.group][0]);
            EXPECT_EQ(fire.at.tm_min, alarms[fire.group][1]);
            EXPECT_LE(fire.at.tm_sec, 4) << "fired outside the first five seconds";
            EXPECT_EQ(fire.at.tm_mday, day.day);
        }
        EXPECT_EQ(fired, day.expectedFires) << day.year << "-" << day.month << "-" << day.day;
    }
    EXPECT_EQ(log.sounds, 5 + 4 + 5) << "one sound per start";
}

INSTANTIATE_TEST_SUITE_P(Drivers, AlarmSoak, ::testing::Values(Driver::Ticks, Driver::Schedule),
                         [](const auto& param) {
                             return param.param == Driver::Ticks ? "Ticks" : "Schedule";
                         });

}  // namespace

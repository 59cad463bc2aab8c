// Three simulated days of the alarm clock on a real time zone's wall clock: a normal day,
// the day daylight saving starts and the day it ends, in 100 ms ticks with jitter and the
// occasional lost second, all five groups with alarms.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>

#include "AlarmClock.h"

namespace {

// Sets TZ for the test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
            m_hadOld = true;
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        m_hadOld ? ::setenv("TZ", m_old.c_str(), 1) : ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::string m_old;
    bool m_hadOld = false;
};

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

TEST(AlarmSoak, ThreeDaysInBerlinAcrossBothDaylightSavingSwitches) {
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
                        {2026, 10, 25, {2, 1, 1, 1, 1}}};

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> jitterMs(-30, 30);
    std::uniform_int_distribution<int> lostSecond(0, 4999);
    AlarmClock clock;
    FireLog log;
    for (const Day& day : days) {
        log.fires.clear();
        const std::time_t begin = LocalMidnight(day.year, day.month, day.day);
        const std::time_t end = LocalMidnight(day.year, day.month, day.day + 1);
        // Milliseconds since the day's start; each tick reads the wall clock once.
        for (long long ms = 0; ms < (end - begin) * 1000LL;) {
            const std::time_t now = begin + static_cast<std::time_t>(ms / 1000);
            localtime_r(&now, &log.now);
            clock.CheckAlarms(t, {log.now.tm_hour, log.now.tm_min, log.now.tm_sec}, log);
            ms += 100 + jitterMs(random);
            if (lostSecond(random) == 0)
                ms += 1000;  // the machine was busy for a second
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
    EXPECT_EQ(log.sounds, 5 + 4 + 6) << "one sound per start";
}

}  // namespace

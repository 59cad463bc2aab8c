// Cost of one alarm pass and of finding the next moment to wake at, as each wake-up of
// the alarm clock runs them.
#include <benchmark/benchmark.h>

#include "AlarmClock.h"
#include "AlarmSchedule.h"
#include "LocalTime.h"
#include "SystemClock.h"

namespace {

class NoActions : public AlarmActions {
public:
    void PlayLaunchSound() override {}
    void StartGroup(int) override {}
};

GroupTable AlarmsOn() {
    GroupTable t;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        t.m_bSetAlarm[g] = 1;
        t.m_nHour[g] = 25;  // never matches: the common case is "nothing to do"
    }
    return t;
}

void BM_CheckAlarmsWithRealClock(benchmark::State& state) {
    const GroupTable t = AlarmsOn();
    const SystemClock clock;
    AlarmClock alarms;
    NoActions actions;
    for (auto _ : state) {
        alarms.CheckAlarms(t, LocalTimeAt(clock.Instant()), actions);
    }
}
BENCHMARK(BM_CheckAlarmsWithRealClock);

void BM_CheckAlarmsOnly(benchmark::State& state) {
    const GroupTable t = AlarmsOn();
    AlarmClock alarms;
    NoActions actions;
    LocalTime now{7, 30, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(now);
        alarms.CheckAlarms(t, now, actions);
    }
}
BENCHMARK(BM_CheckAlarmsOnly);

// Five alarms on, at different times of the day: five dates' worth of zone arithmetic.
void BM_NextCheck(benchmark::State& state) {
    GroupTable t;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        t.m_bSetAlarm[g] = 1;
        t.m_nHour[g] = 4 * g + 1;
        t.m_nMinute[g] = 7 * g;
    }
    const AlarmClock alarms;
    const WallInstant now = std::chrono::system_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(AlarmSchedule::NextCheck(t, alarms, now));
    }
}
BENCHMARK(BM_NextCheck);

}  // namespace

BENCHMARK_MAIN();

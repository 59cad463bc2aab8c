// Cost of one alarm pass, as the 100 ms tick runs it.
#include <benchmark/benchmark.h>

#include "AlarmClock.h"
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
        alarms.CheckAlarms(t, clock.Now(), actions);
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

}  // namespace

BENCHMARK_MAIN();

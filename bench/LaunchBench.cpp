// LaunchGroup of a group of five programs through the real shell open: the time until it
// returns (the programs run on detached), beside the floor of five bare spawns of the same
// program, since the kernel's exec alone takes milliseconds on a small virtual machine.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <array>

#include "DesktopShellOpen.h"
#include "GroupStart.h"

namespace {

void BM_LaunchGroupOfFive(benchmark::State& state) {
    GroupTable groups;
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p)
        groups.m_strPath[GroupTable::ProgramIndex(1, p)] = "/bin/true";
    DesktopShellOpen shell;
    for (auto _ : state)
        LaunchGroup(groups, 1, shell);
}
BENCHMARK(BM_LaunchGroupOfFive)->Unit(benchmark::kMillisecond)->Iterations(20);

// Five posix_spawn calls in a new session each, nothing else; reaped outside the timing.
void BM_SpawnFloorOfFive(benchmark::State& state) {
    char program[] = "/bin/true";
    char* const argv[] = {program, nullptr};
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::array<pid_t, GroupTable::kProgramsPerGroup> pids{};
    for (auto _ : state) {
        for (pid_t& pid : pids) {
            if (posix_spawn(&pid, program, nullptr, &attr, argv, environ) != 0) {
                state.SkipWithError("posix_spawn failed");
                pid = 0;
            }
        }
        state.PauseTiming();
        for (pid_t pid : pids)
            if (pid > 0)
                waitpid(pid, nullptr, 0);
        state.ResumeTiming();
    }
    posix_spawnattr_destroy(&attr);
}
BENCHMARK(BM_SpawnFloorOfFive)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

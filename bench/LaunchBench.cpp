// LaunchGroup of a group of five programs through the real shell open: the time until it
// returns (the programs run on detached).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

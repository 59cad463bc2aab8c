// LaunchGroup of a group of five programs through the real shell open: the time until it
// returns (the programs run on detached), beside the floor of five bare spawns of the same
// program, since the kernel's exec alone takes milliseconds on a small virtual machine.
// LaunchGroup runs three ways, each as its own benchmark in the same run: without a session
// bus, on a private bus of the benchmark's own with no shell on it, and on one where a
// stand-in owns org.gnome.Shell and never answers (a shell that hangs); and on the bus once
// more with the event loop's pass that tells the shell timed as well. Ratio = median /
// floor median:
//   velkor_bench_launch --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <array>
#include <cstdio>
#include <cstring>

#include "ChildWatch.h"
#include "DesktopShellOpen.h"
#include "GroupStart.h"
#include "Opener.h"
#include "SessionMinimizeWatch.h"
#include "ShellExtensionStarts.h"

namespace {

// `tell`: the timing includes the event loop's next pass, where the shell is told of the
// group's programs; otherwise that pass runs outside it, as it does after the start returns.
void LaunchGroupOfFive(benchmark::State& state, const QDBusConnection& bus, bool tell) {
    GroupTable groups;
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p)
        groups.m_strPath[GroupTable::ProgramIndex(1, p)] = "/bin/true";
    ChildWatch children;
    Opener opener{children};
    SessionMinimizeWatch minimizeWatch;
    ShellExtensionStarts starts(bus);
    DesktopShellOpen shell(children, opener, minimizeWatch, starts);
    for (auto _ : state) {
        LaunchGroup(groups, 1, shell);
        // Only the queued calls: the child watch's own reaping would race the waits below.
        if (tell)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // As the floor does: the five end outside the timing, so they do not run on into the
        // next round and take the cores from it.
        state.PauseTiming();
        for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p)
            waitpid(-1, nullptr, 0);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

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

// A private session bus, ended with the benchmark.
class PrivateBus {
public:
    explicit PrivateBus(const QString& name) {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return;
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        m_bus = QDBusConnection::connectToBus(m_address, name);
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(m_bus.name());
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    const QString& Address() const { return m_address; }
    const QDBusConnection& Bus() const { return m_bus; }

private:
    QProcess m_daemon;
    QString m_address;
    QDBusConnection m_bus{QString()};
};

// The shell that hangs: a process of ours that owns org.gnome.Shell on `address`, then is
// stopped, so it reads nothing and answers nothing.
class HungShell {
public:
    explicit HungShell(const QString& address) {
        m_shell.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hung-shell"), address});
        if (!m_shell.waitForStarted() || !m_shell.waitForReadyRead(10000))
            return;
        m_ready =
            m_shell.readLine().trimmed() == "ready" && ::kill(m_shell.processId(), SIGSTOP) == 0;
    }
    ~HungShell() {
        m_shell.kill();
        m_shell.waitForFinished();
    }

    bool Ready() const { return m_ready; }

private:
    QProcess m_shell;
    bool m_ready = false;
};

// The stand-in's side: owns the shell's name, says so, and waits to be stopped and ended.
int RunHungShell(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromUtf8(argv[2]), QStringLiteral("shell"));
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.gnome.Shell")))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (;;)
        pause();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--hung-shell") == 0)
        return RunHungShell(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QDBusConnection noBus(QStringLiteral("no bus"));  // never connected
    PrivateBus bus(QStringLiteral("bus"));
    PrivateBus hungBus(QStringLiteral("hung shell's bus"));
    HungShell hung(hungBus.Address());
    if (!bus.Bus().isConnected() || !hungBus.Bus().isConnected() || !hung.Ready()) {
        std::fputs("no private bus or no stand-in shell (is dbus-daemon installed?)\n", stderr);
        return 1;
    }
    benchmark::RegisterBenchmark("BM_LaunchGroupOfFive", LaunchGroupOfFive, noBus, false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_OnABus_LaunchGroupOfFive", LaunchGroupOfFive, bus.Bus(), false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_OnABus_LaunchGroupOfFiveAndTell", LaunchGroupOfFive, bus.Bus(),
                                 true)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_ToAHungShell_LaunchGroupOfFive", LaunchGroupOfFive,
                                 hungBus.Bus(), false)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("BM_SpawnFloorOfFive", BM_SpawnFloorOfFive)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

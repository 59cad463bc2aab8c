// LaunchGroup of a group of five programs through the real shell open: the time until it
// returns (the programs run on detached), beside the floor of five bare spawns of the same
// program, since the kernel's exec alone takes milliseconds on a small virtual machine.
// LaunchGroup runs three ways, each as its own benchmark in the same run: without a session
// bus, on a private bus of the benchmark's own with no shell on it, and on one where a
// stand-in owns org.gnome.Shell and never answers (a shell that hangs); and on the bus once
// more with the event loop's pass that tells the shell timed as well. Ratio = median /
// floor median:
//   velkor_bench_launch --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Run inside a user manager's tree (bench/launch-in-user-manager starts one and runs this
// there, as root), the session bus is the manager's and each program is held for its scope:
// BM_UserManager_LaunchGroupOfFive times the start as above, and BM_UserManager_StartToExec
// the release, from a program's start to its exec in its scope (counters: median and max in
// ms over all starts of a repetition). Elsewhere Velkor's own starts go without scopes, which
// is the "no user manager" figure of the other LaunchGroup benchmarks.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "ChildWatch.h"
#include "DesktopShellOpen.h"
#include "GroupStart.h"
#include "Opener.h"
#include "ScopedStarts.h"
#include "SessionMinimizeWatch.h"
#include "ShellExtensionStarts.h"
#include "SystemdScopes.h"

namespace {

quint64 g_random = 0;
// Processes of ours that are no started program (the private buses, the stand-in shell).
std::set<qint64> g_helpers;

// The gate where the build put it, or the copy a run in a user manager's tree names.
QString Gate() {
    return qEnvironmentVariable("VELKOR_EXEC_GATE", QStringLiteral(VELKOR_EXEC_GATE));
}

QByteArray OwnCgroups() {
    QFile file(QStringLiteral("/proc/self/cgroup"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool StartedProgramsLeft() {
    QFile file(QStringLiteral("/proc/self/task/%1/children").arg(::getpid()));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& pid : file.readAll().split(' '))
        if (!pid.trimmed().isEmpty() && g_helpers.count(pid.trimmed().toLongLong()) == 0)
            return true;
    return false;
}

// Outside the timing: the event loop runs (held starts are let go, the child watch reaps) until
// every program of the round has ended and been reaped, so none takes a core from the next.
void EndRound() {
    while (StartedProgramsLeft())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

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
    SystemdScopes scopes(bus, OwnCgroups());
    ScopedStarts scoped(scopes, Gate(), [] { return ++g_random; });
    DesktopShellOpen shell(children, opener, minimizeWatch, starts, scoped);
    for (auto _ : state) {
        LaunchGroup(groups, 1, shell);
        // Only the queued calls: the child watch's own reaping would race the waits below.
        if (tell)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        // As the floor does: the five end outside the timing, so they do not run on into the
        // next round and take the cores from it.
        state.PauseTiming();
        EndRound();
        state.ResumeTiming();
    }
}

// Each program's start to its exec, held for its scope: five starts a round, as in a group.
void StartToExec(benchmark::State& state) {
    SystemdScopes scopes(QDBusConnection::sessionBus(), OwnCgroups());
    if (!scopes.Unavailable().isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("no scopes: ") + scopes.Unavailable()));
        return;
    }
    ScopedStarts starts(scopes, Gate(), [] { return ++g_random; });
    ChildWatch children;
    std::vector<double> ms;
    for (auto _ : state) {
        for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
            QElapsedTimer clock;
            clock.start();
            pid_t pid = 0;
            starts.Start({QStringLiteral("/bin/true"), {}, {}, {}, QStringLiteral("true")}, &pid,
                         [&ms, clock](const QString&) {
                             ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
                         });
            children.Watch(pid);
        }
        EndRound();
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["exec_median_ms"] = ms[ms.size() / 2];
        state.counters["exec_max_ms"] = ms.back();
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
        g_helpers.insert(m_daemon.processId());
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
        g_helpers.insert(m_shell.processId());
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
    if (SystemdScopes(QDBusConnection::sessionBus(), OwnCgroups()).Unavailable().isEmpty()) {
        benchmark::RegisterBenchmark("BM_UserManager_LaunchGroupOfFive", LaunchGroupOfFive,
                                     QDBusConnection::sessionBus(), false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark("BM_UserManager_StartToExec", StartToExec)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    }
    benchmark::RegisterBenchmark("BM_SpawnFloorOfFive", BM_SpawnFloorOfFive)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

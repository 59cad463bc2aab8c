// Start-up probe: time from process start to the end of the main window's first paint, and the peak
// resident memory at that moment, for Velkor's main window and for the toolkit's floor (a
// bare dialog with fifteen plain buttons and a 100 ms timer).
//
//   velkor_startup_probe [runs]        runs both, alternating, and prints medians and ratios
//   velkor_startup_probe --child MODE  one measured start (used by the driver)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CVelkorDlg.h"

extern char** environ;

namespace {

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reports when the watched window's first paint is done, and ends the run.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Measure once the paint has finished, text and icons drawn, not when it begins.
            QTimer::singleShot(0, qApp, [] {
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const long long t0 = std::atoll(std::getenv("VELKOR_PROBE_T0"));
                std::printf("%lld %ld\n", (NowNs() - t0) / 1000, usage.ru_maxrss);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

int RunChild(int argc, char** argv, const std::string& mode) {
    QApplication app(argc, argv);
    FirstPaint probe;
    if (mode == "velkor") {
        CVelkorDlg dlg;
        dlg.installEventFilter(&probe);
        dlg.show();
        return app.exec();
    }
    QDialog dlg;
    for (int i = 0; i < 15; ++i) {
        auto* button = new QPushButton(QStringLiteral("Button %1").arg(i), &dlg);
        button->setGeometry((i % 3) * 105, (i / 3) * 40, 100, 38);
    }
    QTimer timer;
    timer.start(100);
    dlg.installEventFilter(&probe);
    dlg.show();
    return app.exec();
}

struct Sample {
    double ms;
    double mb;
};

bool Measure(const char* self, const char* mode, Sample& out) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const std::string t0 = std::to_string(NowNs());
    setenv("VELKOR_PROBE_T0", t0.c_str(), 1);
    char* args[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(mode),
                    nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0)
        return false;
    char buffer[128] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long long us = 0;
    long kb = 0;
    if (n <= 0 || std::sscanf(buffer, "%lld %ld", &us, &kb) != 2)
        return false;
    out = {us / 1000.0, kb / 1024.0};
    return true;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::vector<double> velkorMs, velkorMb, floorMs, floorMb;
    for (int i = 0; i < runs; ++i) {
        Sample s{};
        // Alternate, so drifting machine load hits both alike.
        if (!Measure(argv[0], "velkor", s))
            return 1;
        velkorMs.push_back(s.ms);
        velkorMb.push_back(s.mb);
        if (!Measure(argv[0], "floor", s))
            return 1;
        floorMs.push_back(s.ms);
        floorMb.push_back(s.mb);
    }
    const double vt = Median(velkorMs), vm = Median(velkorMb);
    const double ft = Median(floorMs), fm = Median(floorMb);
    std::printf("runs: %d each, medians\n", runs);
    std::printf("velkor: first paint %.1f ms, peak RSS %.1f MB\n", vt, vm);
    std::printf("floor:  first paint %.1f ms, peak RSS %.1f MB\n", ft, fm);
    std::printf("ratio velkor/floor: time %.2f, memory %.2f\n", vt / ft, vm / fm);
    return 0;
}

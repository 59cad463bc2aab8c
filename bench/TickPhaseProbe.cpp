// Tick phase probe: runs the main window's real clock tick for a while (default 60 s) and
// reports how far after the wall clock's tenth of a second each tick read the time, at
// the 50th and 99th percentiles, and the same for the first tick of each minute.
//
//   velkor_tick_probe [seconds]
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CVelkorDlg.h"
#include "SystemClock.h"
#include "TickPhase.h"
#include "VelkorController.h"

namespace {

// The real clock, noting the phase of every reading; the dialog reads it once per tick.
class PhaseRecordingClock : public LocalClock {
public:
    LocalTime Now() const override {
        const auto now = std::chrono::system_clock::now();
        const LocalTime local = m_clock.Now();
        const double ms =
            std::chrono::duration<double, std::milli>(TickPhase::SinceTenth(now)).count();
        m_all.push_back(ms);
        if (local.second == 0 && (m_lastMinute != local.minute)) {
            m_minuteStarts.push_back(ms);
            m_lastMinute = local.minute;
        }
        return local;
    }
    mutable std::vector<double> m_all;
    mutable std::vector<double> m_minuteStarts;
    mutable int m_lastMinute = -1;

private:
    SystemClock m_clock;
};

// Percentile by nearest rank.
double Percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto rank =
        static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<std::size_t>(rank, 1, v.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QTemporaryDir config;  // the settings of the user stay untouched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    PhaseRecordingClock clock;
    {
        VelkorController controller(&clock);
        CVelkorDlg dlg(controller);
        dlg.show();
        QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
        app.exec();
    }
    std::printf("tick phase over %d s: %zu ticks, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", seconds,
                clock.m_all.size(), Percentile(clock.m_all, 50), Percentile(clock.m_all, 99),
                Percentile(clock.m_all, 100));
    std::printf("first tick of a minute: %zu seen, p50 %.2f ms, p99 %.2f ms\n",
                clock.m_minuteStarts.size(), Percentile(clock.m_minuteStarts, 50),
                Percentile(clock.m_minuteStarts, 99));
    return 0;
}

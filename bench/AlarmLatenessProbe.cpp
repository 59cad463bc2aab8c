// Alarm lateness probe: runs the real controller and main window with an alarm set for
// each coming minute, and reports how long after each full minute the alarm clock first
// read the time, at the 50th and 99th percentiles. The alarm is moved on at second 30 of
// every minute, as a user's edit would, so every minute is an alarm minute.
//
//   velkor_alarm_probe [minutes]      default 3
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CVelkorDlg.h"
#include "DesktopServices.h"
#include "LocalTime.h"
#include "SystemClock.h"
#include "VelkorController.h"

namespace {

using namespace std::chrono;

// The real clock, noting every reading.
class RecordingClock : public LocalClock {
public:
    WallInstant Instant() const override {
        const WallInstant now = m_clock.Instant();
        m_reads.push_back(now);
        return now;
    }
    mutable std::vector<WallInstant> m_reads;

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

WallInstant NextFullMinute(WallInstant now) {
    return floor<minutes>(now) + minutes(1);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 3;
    QTemporaryDir config;  // the settings of the user stay untouched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    RecordingClock clock;
    std::vector<WallInstant> alarmMinutes;
    {
        DesktopServices services;
        VelkorController controller(clock, services.wake, *services.shell, services.sound,
                                    services.autostart);
        if (controller.Groups().m_bPlaySound != 0)
            controller.TogglePlaySound();  // no sound device needed; the group is empty
        CVelkorDlg dlg(controller, services.area, services.opener, services.chooser);
        dlg.show();
        QTimer mover;
        mover.setSingleShot(true);
        // At second 30: the alarm goes to the next full minute, then waits for the next 30.
        const auto moveOn = [&] {
            const WallInstant now = system_clock::now();
            const WallInstant minute = NextFullMinute(now);
            if (static_cast<int>(alarmMinutes.size()) == count) {
                app.quit();
                return;
            }
            alarmMinutes.push_back(minute);
            const LocalTime at = LocalTimeAt(minute);
            controller.SetAlarm(0, 1, at.hour, at.minute);
            mover.start(static_cast<int>(
                duration_cast<milliseconds>(minute + seconds(30) - system_clock::now()).count()));
        };
        QObject::connect(&mover, &QTimer::timeout, moveOn);
        moveOn();
        app.exec();
    }
    std::vector<double> late;
    for (const WallInstant minute : alarmMinutes) {
        const auto first = std::lower_bound(clock.m_reads.begin(), clock.m_reads.end(), minute);
        if (first != clock.m_reads.end() && *first < minute + seconds(5))
            late.push_back(duration<double, std::milli>(*first - minute).count());
    }
    std::printf(
        "alarm minutes: %zu of %zu checked in their window, first check after the full "
        "minute p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
        late.size(), alarmMinutes.size(), Percentile(late, 50), Percentile(late, 99),
        Percentile(late, 100));
    return 0;
}

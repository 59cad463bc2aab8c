// Start-up probe: time from process start to the end of the main window's first paint, and the peak
// resident memory at that moment, for Velkor's main window and for the toolkit's floor (a
// bare dialog with fifteen plain buttons and a 100 ms timer).
//
//   velkor_startup_probe [runs]        runs both, alternating, and prints medians and ratios
//   velkor_startup_probe --child MODE  one measured start (used by the driver)
#include <sys/resource.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CVelkorDlg.h"
#include "DesktopServices.h"
#include "ProbeSupport.h"
#include "VelkorController.h"

namespace {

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
        DesktopServices services;
        VelkorController controller(services.clock, services.wake, *services.shell, services.sound,
                                    services.autostart);
        CVelkorDlg dlg(controller, services.area, services.opener, services.chooser);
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
    const std::string t0 = std::to_string(NowNs());
    setenv("VELKOR_PROBE_T0", t0.c_str(), 1);
    std::string line;
    long long us = 0;
    long kb = 0;
    if (!RunChildForLine(self, {"--child", mode}, line) ||
        std::sscanf(line.c_str(), "%lld %ld", &us, &kb) != 2)
        return false;
    out = {us / 1000.0, kb / 1024.0};
    return true;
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

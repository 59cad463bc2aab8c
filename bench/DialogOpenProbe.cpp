// Open-dialog probe: time from the click on a button until the first paint of the dialog it
// opens has finished, in a fresh process each time (the first opening is the slow one).
//   editor: the main window's name button opens the group editor, with five programs whose
//           icons are looked up in the icon theme;
//   picker: the editor's group icon picture opens the icon picker (50 icon buttons);
// each against the toolkit's floor: a plain button opening a bare dialog with as many plain
// buttons (17 and 51).
//
//   velkor_dialog_open_probe [runs]        runs all four, alternating; medians and ratios
//   velkor_dialog_open_probe --child MODE  one measured opening (used by the driver)
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CGroupDlg.h"
#include "CVelkorDlg.h"
#include "ProbeSupport.h"

namespace {

constexpr int kEditorButtons = 17;  // 5 paths, 5 arguments, 5 deletes, the name and OK
constexpr int kPickerButtons = 51;  // 50 icons and OK

// Prints the time from Arm() to the end of the first paint of a window that did not exist
// at Arm(), and ends the process.
class FirstPaintOfNewWindow : public QObject {
public:
    void Arm() {
        const auto windows = QApplication::topLevelWidgets();
        m_old = QSet<QWidget*>(windows.begin(), windows.end());
        m_t0 = NowNs();
        m_armed = true;
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_armed || event->type() != QEvent::Paint || !object->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (!widget->isWindow() || m_old.contains(widget))
            return false;
        m_armed = false;
        // Measured once the paint has finished, every child drawn, not when it begins.
        QTimer::singleShot(0, qApp, [t0 = m_t0] {
            std::printf("%lld\n", (NowNs() - t0) / 1000);
            std::fflush(stdout);
            std::_Exit(0);
        });
        return false;
    }

private:
    QSet<QWidget*> m_old;
    long long m_t0 = 0;
    bool m_armed = false;
};

// Five programs of this machine, each looked up in the icon theme when the editor opens.
std::vector<std::string> SomePrograms() {
    std::vector<std::string> found;
    for (const char* path :
         {"/usr/bin/xterm", "/usr/share/applications/debian-xterm.desktop", "/usr/bin/python3",
          "/usr/bin/vim", "/usr/bin/perl", "/bin/sh", "/usr/bin/env", "/usr/bin/ls"}) {
        if (found.size() < 5 && QFileInfo(QString::fromUtf8(path)).isFile())
            found.emplace_back(path);
    }
    return found;
}

void OpenBare(int buttons) {
    QDialog dlg;
    for (int i = 0; i < buttons; ++i) {
        auto* button = new QPushButton(QStringLiteral("B%1").arg(i), &dlg);
        button->setGeometry((i % 10) * 36, (i / 10) * 34, 34, 32);
    }
    dlg.exec();
}

// Runs `open` from a zero timer once the opener is shown, after `before` has run.
int RunChild(int argc, char** argv, const std::string& mode) {
    QApplication app(argc, argv);
    FirstPaintOfNewWindow probe;
    app.installEventFilter(&probe);

    if (mode == "editor" || mode == "picker") {
        CVelkorDlg main;
        const std::vector<std::string> programs = SomePrograms();
        for (size_t p = 0; p < programs.size(); ++p)
            main.Groups().m_strPath[p] = programs[p];
        main.show();
        QTimer::singleShot(50, &main, [&] {
            if (mode == "editor") {
                probe.Arm();
                main.NameButton(0).click();
                return;
            }
            // The editor opens unmeasured; the picker's opening is timed from its own click.
            QTimer::singleShot(50, &main, [&probe] {
                auto* editor = qobject_cast<CGroupDlg*>(QApplication::activeModalWidget());
                if (editor == nullptr)
                    std::_Exit(2);
                probe.Arm();
                emit editor->GroupPicture().clicked();
            });
            main.NameButton(0).click();
        });
        return app.exec();
    }
    const int buttons = mode == "floor-editor" ? kEditorButtons : kPickerButtons;
    QDialog opener;
    auto* open = new QPushButton(QStringLiteral("Open"), &opener);
    QObject::connect(open, &QPushButton::clicked, [buttons] { OpenBare(buttons); });
    opener.show();
    QTimer::singleShot(50, &opener, [&probe, open] {
        probe.Arm();
        open->click();
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv, argv[2]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    // The main window reads its settings: a private, empty configuration folder.
    char config[] = "/tmp/velkor-probe-XXXXXX";
    if (mkdtemp(config) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", config, 1);
    const char* modes[] = {"editor", "floor-editor", "picker", "floor-picker"};
    std::vector<double> ms[4];
    for (int i = 0; i < runs; ++i) {
        // Alternate, so drifting machine load hits all alike.
        for (int m = 0; m < 4; ++m) {
            std::string line;
            if (!RunChildForLine(argv[0], {"--child", modes[m]}, line)) {
                std::fprintf(stderr, "run of %s failed\n", modes[m]);
                rmdir(config);
                return 1;
            }
            ms[m].push_back(std::atoll(line.c_str()) / 1000.0);
        }
    }
    rmdir(config);
    double median[4];
    for (int m = 0; m < 4; ++m)
        median[m] = Median(ms[m]);
    std::printf("runs: %d each, medians, click to end of first paint\n", runs);
    std::printf("group editor:  %.1f ms, floor (%d buttons) %.1f ms, ratio %.2f\n", median[0],
                kEditorButtons, median[1], median[0] / median[1]);
    std::printf("icon picker:   %.1f ms, floor (%d buttons) %.1f ms, ratio %.2f\n", median[2],
                kPickerButtons, median[3], median[2] / median[3]);
    return 0;
}

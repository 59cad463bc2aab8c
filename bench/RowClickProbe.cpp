// Row-click probe: time from the click on a button until the first paint of the dialog it
// opens has finished, in a fresh process each time (the first opening is the slow one).
//   editor: the main window's name button opens the group editor, with five programs whose
//           icons are looked up in the icon theme;
//   picker: the editor's group icon picture opens the icon picker (50 icon buttons);
// each against the toolkit's floor: a plain button opening a bare dialog made of the toolkit's
// own widgets, as many and of the same kinds (for the editor 17 buttons, 11 labels, a group
// box, 4 lines and a check box; for the picker 51 buttons).
//
//   velkor_row_click_probe [runs]        runs all four, alternating; medians and ratios
//   velkor_row_click_probe --child MODE  one measured opening (used by the driver)
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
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
#include "DesktopServices.h"
#include "ProbeSupport.h"
#include "VelkorController.h"

namespace {

constexpr int kEditorWidgets = 34;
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

// The editor's controls where the editor has them, with its texts and pictures (ready
// beforehand, as the editor's are): per row a number, a picture, the program's title, the
// arguments and a delete button with an icon; a group box with the group icon and the name
// button, a check box, four lines and OK with an icon.
void BuildBareEditor(QDialog& dlg, const std::vector<std::string>& programs,
                     const QPixmap& picture) {
    dlg.setFixedSize(299, 293);
    const QIcon icon(picture);
    const auto add = [&dlg](QWidget* widget, int x, int y, int w, int h) {
        widget->setParent(&dlg);
        widget->setGeometry(x, y, w, h);
    };
    for (int r = 0; r < 5; ++r) {
        const int y = 5 + r * 39;
        add(new QLabel(QString::number(r + 1)), 0, y + 10, 12, 16);
        auto* shown = new QLabel;
        shown->setPixmap(picture);
        add(shown, 18, y, 32, 32);
        const QString title = r < static_cast<int>(programs.size())
                                  ? QFileInfo(QString::fromStdString(programs[r])).fileName()
                                  : QStringLiteral("...");
        add(new QPushButton(title), 55, y, 102, 32);
        add(new QPushButton(QStringLiteral("( ... )")), 159, y, 62, 32);
        auto* erase = new QPushButton;
        erase->setIcon(icon);
        erase->setIconSize(picture.size());
        add(erase, 221, y, 35, 32);
        if (r < 4) {
            auto* line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            add(line, 2, y + 36, 255, 2);
        }
    }
    add(new QGroupBox(QStringLiteral("Change Icon and Name:")), 5, 203, 140, 88);
    auto* group = new QLabel;
    group->setPixmap(picture);
    add(group, 55, 224, 32, 32);
    add(new QPushButton(QStringLiteral("Change Name")), 12, 262, 125, 24);
    add(new QCheckBox(QStringLiteral("Launch minimized")), 152, 218, 105, 18);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setIcon(icon);
    ok->setIconSize(picture.size());
    ok->setDefault(true);
    add(ok, 156, 247, 90, 32);
}

// Each run clicks once the opener has settled, as a person would, not while it still starts.
int RunChild(int argc, char** argv, const std::string& mode) {
    QApplication app(argc, argv);
    FirstPaintOfNewWindow probe;
    app.installEventFilter(&probe);

    if (mode == "editor" || mode == "picker") {
        DesktopServices services;
        VelkorController controller(services.clock, services.wake, *services.shell, services.sound,
                                    services.autostart);
        CVelkorDlg main(controller, services.area, services.opener, services.chooser);
        const std::vector<std::string> programs = SomePrograms();
        VelkorController::GroupEntry first = controller.Group(0);
        for (size_t p = 0; p < programs.size(); ++p)
            first.strPath[p] = programs[p];
        controller.SetGroup(0, first);
        main.show();
        QTimer::singleShot(400, &main, [&] {
            if (mode == "editor") {
                probe.Arm();
                main.NameButton(0).click();
                return;
            }
            // The editor opens unmeasured; the picker's opening is timed from its own click.
            QTimer::singleShot(400, &main, [&probe] {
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
    QDialog opener;
    auto* open = new QPushButton(QStringLiteral("Open"), &opener);
    QPixmap picture(32, 32);
    picture.fill(Qt::darkCyan);
    const std::vector<std::string> programs = SomePrograms();
    if (mode == "floor-editor") {
        // What Velkor does once after its start, drawing an editor off screen, the floor
        // does too, so neither pays the toolkit's first-time work (the style's pictures and
        // image plugins, the glyphs of the font) on the click.
        QDialog once;
        BuildBareEditor(once, programs, picture);
        once.grab();
    }
    QObject::connect(open, &QPushButton::clicked, [&mode, &programs, &picture] {
        if (mode != "floor-editor") {
            OpenBare(kPickerButtons);
            return;
        }
        QDialog dlg;
        BuildBareEditor(dlg, programs, picture);
        dlg.exec();
    });
    opener.show();
    QTimer::singleShot(400, &opener, [&probe, open] {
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
    std::printf("group editor:  %.1f ms, floor (%d widgets) %.1f ms, ratio %.2f\n", median[0],
                kEditorWidgets, median[1], median[0] / median[1]);
    std::printf("icon picker:   %.1f ms, floor (%d buttons) %.1f ms, ratio %.2f\n", median[2],
                kPickerButtons, median[3], median[2] / median[3]);
    return 0;
}

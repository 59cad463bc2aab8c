// Open-dialog probe: time from the click that opens a dialog (construction included) until
// its first paint has finished, against the toolkit's floor, a bare QDialog holding the same
// number of plain buttons. Both are opened alternately in one process, after one warm-up
// open each, and the medians are compared as a ratio.
//
//   QT_QPA_PLATFORM=offscreen velkor_dialog_open_probe [runs]
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "CIconSelectDlg.h"

namespace {

// Notes the window's paint event; once the event loop returns from delivering it, the
// window and its children have been drawn.
class PaintSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

using Opener = std::function<std::unique_ptr<QDialog>()>;

double OpenOnceMs(const Opener& open) {
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QDialog> dlg = open();
    PaintSeen paint;
    dlg->installEventFilter(&paint);
    dlg->show();
    while (!paint.seen)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    dlg->hide();
    return ms;
}

std::unique_ptr<QDialog> BareDialog(int buttons, QSize size) {
    auto dlg = std::make_unique<QDialog>();
    dlg->setFixedSize(size);
    for (int i = 0; i < buttons; ++i) {
        auto* button = new QPushButton(dlg.get());
        button->setGeometry((i % 10) * 36, (i / 10) * 33, 36, 33);
    }
    return dlg;
}

// The offscreen platform warns on every tool window it shows; writing that out would be
// timed as part of the dialog's open.
void DropOffscreenNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg)
        std::abort();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Case {
    const char* name;
    Opener dialog;
    Opener floor;
};

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(DropOffscreenNotes);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;

    const std::vector<Case> cases = {
        {"icon picker (50 icon buttons + OK)",
         [] {
             auto dlg = std::make_unique<CIconSelectDlg>();
             dlg->Create();
             return std::unique_ptr<QDialog>(std::move(dlg));
         },
         [] { return BareDialog(51, QSize(366, 223)); }},
    };

    for (const Case& c : cases) {
        OpenOnceMs(c.dialog);
        OpenOnceMs(c.floor);
        std::vector<double> dialogMs, floorMs;
        for (int i = 0; i < runs; ++i) {
            // Alternate, so drifting machine load hits both alike.
            dialogMs.push_back(OpenOnceMs(c.dialog));
            floorMs.push_back(OpenOnceMs(c.floor));
        }
        const double d = Median(dialogMs);
        const double f = Median(floorMs);
        std::printf("%s: %d runs each, medians: dialog %.2f ms, floor %.2f ms, ratio %.2f\n",
                    c.name, runs, d, f, d / f);
    }
    return 0;
}

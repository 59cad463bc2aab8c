#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CVelkorApp.h"
#include "ClickableIconAccessible.h"
#include "IconButtonAccessible.h"
#include "Translations.h"

namespace {

// Without a display Qt aborts with a core dump; say what is missing instead.
bool HasDisplay(int argc, char** argv) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (!HasDisplay(argc, argv)) {
        std::fputs("velkor: no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkor"));
    // No display name: on X11 Qt would append it to every window's caption ("Select the new
    // Icon: — Program Velkor"), and the captions are the dialogs' own.
    QApplication::setDesktopFileName(QStringLiteral("velkor"));
    // Closing the window ends the run; hiding it to the tray must not.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallTranslations(app);
    // Screen readers name a button by its caption; an icon button showing no caption needs
    // its tip, which only its own accessible interface gives.
    IconButtonAccessible::Install();
    // The group editor's icon, a picture the keyboard reaches, reads as a button to press.
    ClickableIconAccessible::Install();

    CVelkorApp theApp;
    theApp.InitInstance();
    return theApp.ExitCode();
}

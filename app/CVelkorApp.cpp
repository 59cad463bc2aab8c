#include "CVelkorApp.h"

#include <QApplication>
#include <QString>
#include <cstdio>

#include "CVelkorDlg.h"
#include "DesktopServices.h"
#include "IniFile.h"
#include "SessionGuard.h"
#include "Settings.h"
#include "SingleInstance.h"
#include "VelkorController.h"

void CVelkorApp::InitInstance() {
    // Before anything is loaded: a second copy must neither fire alarms nor save.
    SingleInstance oneCopy(QString::fromStdString(SettingsFilePath().string()));
    switch (oneCopy.ClaimOrHandOver()) {
        case SingleInstance::Claim::First:
            break;
        case SingleInstance::Claim::HandedOver:
            return;
        case SingleInstance::Claim::NoAnswer:
            std::fputs("velkor: another copy is running but does not answer.\n", stderr);
            m_nExitCode = 1;
            return;
    }
    // A save killed half-way leaves its temporary behind. Only the running copy may clear
    // them: any other could be saving at this very moment.
    IniFile(SettingsFilePath()).RemoveLeftoverTemporaries();

    // The real services, made here once; every class below is handed them.
    DesktopServices services;
    VelkorController controller(services.clock, services.wake, *services.shell, services.sound,
                                services.autostart);
    CVelkorDlg dlg(controller, services.area, services.opener, services.chooser);
    SessionGuard guard(controller);  // a log-out or a kill must not lose changes held in memory
    // A later start asks for the window: shown as the tray's "&Show Program Velkor" shows it.
    QObject::connect(&oneCopy, &SingleInstance::ShowRequested, &dlg, &CVelkorDlg::ShowFromTray);
    // exit, not quit: quit would send the windows a close request, and a close saves.
    QObject::connect(&controller, &VelkorController::QuitRequested, qApp,
                     [] { QCoreApplication::exit(0); });
    dlg.show();
    QApplication::exec();
}

#include "CVelkorApp.h"

#include <QString>
#include <cstdio>

#include "CVelkorDlg.h"
#include "IniFile.h"
#include "MenuResource.h"
#include "SessionGuard.h"
#include "Settings.h"
#include "SingleInstance.h"

bool CVelkorApp::InitInstance() {
    // Before anything is loaded: a second copy must neither fire alarms nor save.
    SingleInstance oneCopy(QString::fromStdString(SettingsFilePath().string()));
    switch (oneCopy.ClaimOrHandOver()) {
        case SingleInstance::Claim::First:
            break;
        case SingleInstance::Claim::HandedOver:
            return false;
        case SingleInstance::Claim::NoAnswer:
            std::fputs("velkor: another copy is running but does not answer.\n", stderr);
            m_nExitCode = 1;
            return false;
    }
    // A save killed half-way leaves its temporary behind. Only the running copy may clear
    // them: any other could be saving at this very moment.
    IniFile(SettingsFilePath()).RemoveLeftoverTemporaries();

    CVelkorDlg dlg;
    SessionGuard guard(dlg);  // a log-out or a kill must not lose changes held in memory
    // A later start asks for the window: shown as the tray's "&Show Program Velkor" shows it.
    QObject::connect(&oneCopy, &SingleInstance::ShowRequested, &dlg,
                     [&dlg] { dlg.OnCommand(kCmdTrayShow); });
    dlg.DoModal();
    return false;
}

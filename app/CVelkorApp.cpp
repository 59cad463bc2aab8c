#include "CVelkorApp.h"

#include "CVelkorDlg.h"
#include "SessionGuard.h"

bool CVelkorApp::InitInstance() {
    CVelkorDlg dlg;
    SessionGuard guard(dlg);  // a log-out or a kill must not lose changes held in memory
    dlg.DoModal();
    return false;
}

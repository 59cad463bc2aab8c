#pragma once

#include <QString>

#include "CVelkorDlg.h"
#include "ControllerTable.h"
#include "DesktopServices.h"
#include "VelkorController.h"

// Velkor's window over the session's real services, with the groups the window watches'
// checks start, each the test window `fixture` under a title of its own: group 1
// "mini-window", marked "Launch minimized" (with `alsoInFirst` as its second program, where
// given), group 2 "plain-window" unmarked, group 3 "later-window" marked.
struct LiveWindowRig {
    explicit LiveWindowRig(const QString& fixture, const QString& alsoInFirst = QString()) {
        GroupTable table = ctl.Groups();
        SetProgram(table, 0, 0, fixture, QStringLiteral("mini-window"));
        if (!alsoInFirst.isEmpty())
            SetProgram(table, 0, 1, alsoInFirst, QString());
        table.m_bShowMini[0] = 1;
        SetProgram(table, 1, 0, fixture, QStringLiteral("plain-window"));
        table.m_bShowMini[1] = 0;
        SetProgram(table, 2, 0, fixture, QStringLiteral("later-window"));
        table.m_bShowMini[2] = 1;
        ApplyTable(ctl, table);
    }

    DesktopServices services;
    VelkorController ctl{services.clock, services.wake, *services.shell, services.sound,
                         services.autostart};
    CVelkorDlg dlg{ctl, services.area, services.opener, services.chooser};
};

#pragma once

#include <QString>

#include "GroupTable.h"
#include "VelkorController.h"

// Makes the controller's table the given one the way the user's edits do: the group editor's
// and the alarm dialog's OK for each group that differs, and the option toggles. So the
// window hears of each change and the alarm clock is aimed again, as in the program.
inline void ApplyTable(VelkorController& ctl, const GroupTable& table) {
    const GroupTable& now = ctl.Groups();
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        VelkorController::GroupEntry entry;
        bool changed = table.m_strGroupName[g] != now.m_strGroupName[g] ||
                       table.m_nGroupIcon[g] != now.m_nGroupIcon[g] ||
                       table.m_bShowMini[g] != now.m_bShowMini[g];
        for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
            const int i = GroupTable::ProgramIndex(g, p);
            entry.strPath[p] = table.m_strPath[i];
            entry.strArguments[p] = table.m_strArguments[i];
            changed = changed || table.m_strPath[i] != now.m_strPath[i] ||
                      table.m_strArguments[i] != now.m_strArguments[i];
        }
        entry.strGroupName = table.m_strGroupName[g];
        entry.nGroupIcon = table.m_nGroupIcon[g];
        entry.bShowMini = table.m_bShowMini[g];
        if (changed)
            ctl.SetGroup(g, entry);
        if (table.m_bSetAlarm[g] != now.m_bSetAlarm[g] || table.m_nHour[g] != now.m_nHour[g] ||
            table.m_nMinute[g] != now.m_nMinute[g])
            ctl.SetAlarm(g, table.m_bSetAlarm[g], table.m_nHour[g], table.m_nMinute[g]);
    }
    if ((table.m_bStartIconized != 0) != (now.m_bStartIconized != 0))
        ctl.ToggleStartIconized();
    if ((table.m_bPlaySound != 0) != (now.m_bPlaySound != 0))
        ctl.TogglePlaySound();
}

// Puts a program into a group's place of the table, as the group editor's rows would.
inline void SetProgram(GroupTable& table, int group, int program, const QString& path,
                       const QString& arguments) {
    table.m_strPath[GroupTable::ProgramIndex(group, program)] = path.toStdString();
    table.m_strArguments[GroupTable::ProgramIndex(group, program)] = arguments.toStdString();
}

#include "GroupStart.h"

void LaunchGroup(const GroupTable& groups, int nGroup, ShellOpen& shell) {
    if (nGroup < 0 || nGroup >= GroupTable::kGroupCount)
        return;
    const int nShowCmd = groups.m_bShowMini[nGroup] != 0 ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE;
    bool named = false;
    for (int p = 0; p < GroupTable::kProgramsPerGroup; ++p) {
        const int i = GroupTable::ProgramIndex(nGroup, p);
        // Only a text of zero characters is an empty place; blanks go to the shell.
        if (groups.m_strPath[i].empty())
            continue;
        if (!named)
            shell.BeginGroup(nGroup, groups.m_strGroupName[nGroup]);
        named = true;
        shell.Open(groups.m_strPath[i], groups.m_strArguments[i], "", nShowCmd);
    }
}

#pragma once

#include "GroupTable.h"

// The table behind fixtures/worked-example.ini: only the first group set up.
inline void FillWorkedExample(GroupTable& t) {
    t.m_strPath[0] = "C:\\Windows\\notepad.exe";
    t.m_strArguments[0] = "C:\\notes\\week.txt";
    t.m_strPath[1] = "C:\\Windows\\calc.exe";
    t.m_strGroupName[0] = "Office";
    t.m_nGroupIcon[0] = 12;
    t.m_bShowMini[0] = 1;
    t.m_nHour[0] = 8;
    t.m_nMinute[0] = 30;
    t.m_bSetAlarm[0] = 1;
}

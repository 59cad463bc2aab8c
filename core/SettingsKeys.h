#pragma once

#include <string>

#include "GroupTable.h"

inline constexpr char kSettingsSection[] = "Velkor";

// Walks the 82 settings keys in the order they are read and written. The visitor has
//   Text(key, std::string& field, default) and Int(key, int& field, default)
// (const references when the table is const).
template <typename Table, typename Visitor>
void ForEachSetting(Table& groups, Visitor&& visit) {
    for (int n = 1; n <= GroupTable::kProgramCount; ++n) {
        const std::string number = std::to_string(n);
        visit.Text("Path" + number, groups.m_strPath[n - 1], std::string());
        visit.Text("Arguments" + number, groups.m_strArguments[n - 1], std::string());
    }
    for (int n = 1; n <= GroupTable::kGroupCount; ++n) {
        const std::string number = std::to_string(n);
        visit.Text("GroupName" + number, groups.m_strGroupName[n - 1],
                   GroupTable::DefaultGroupName(n - 1));
        visit.Int("GroupIcon" + number, groups.m_nGroupIcon[n - 1], 0);
        visit.Int("ShowMini" + number, groups.m_bShowMini[n - 1], 0);
        visit.Int("Hour" + number, groups.m_nHour[n - 1], 0);
        visit.Int("Minute" + number, groups.m_nMinute[n - 1], 0);
        visit.Int("SetAlarm" + number, groups.m_bSetAlarm[n - 1], 0);
    }
    visit.Int(std::string("StartIconized"), groups.m_bStartIconized, 0);
    visit.Int(std::string("PlaySound"), groups.m_bPlaySound, 1);
}

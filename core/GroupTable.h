#pragma once

#include <array>
#include <string>

// Everything the user configures: five groups of up to five programs each.
// Program p of group g is entry 5 * g + p of the flat program arrays.
struct GroupTable {
    static constexpr int kGroupCount = 5;
    static constexpr int kProgramsPerGroup = 5;
    static constexpr int kProgramCount = kGroupCount * kProgramsPerGroup;

    GroupTable();

    static constexpr int ProgramIndex(int nGroup, int nProgram) {
        return nGroup * kProgramsPerGroup + nProgram;
    }
    // "Program Group1" .. "Program Group5".
    static std::string DefaultGroupName(int nGroup);

    std::array<std::string, kProgramCount> m_strPath;
    std::array<std::string, kProgramCount> m_strArguments;
    std::array<std::string, kGroupCount> m_strGroupName;
    std::array<int, kGroupCount> m_nHour{};
    std::array<int, kGroupCount> m_nMinute{};
    std::array<int, kGroupCount> m_bSetAlarm{};
    std::array<int, kGroupCount> m_bShowMini{};
    std::array<int, kGroupCount> m_nGroupIcon{};
    int m_bStartIconized = 0;
    int m_bPlaySound = 1;

    bool operator==(const GroupTable&) const = default;
};

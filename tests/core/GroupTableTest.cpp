/*
 * Pins the values a new GroupTable starts with, how a group and a place become one array index,
 * and how MulDiv rounds. The MulDiv checks run at compile time, so a wrong result stops the build.
 */
#include <gtest/gtest.h>

#include "GroupTable.h"
#include "MulDiv.h"

namespace {

TEST(GroupTable, DefaultsAndProgramNumbering) {
    const GroupTable table;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
        // The name shown counts from 1 while the index counts from 0.
        EXPECT_EQ(table.m_strGroupName[g], "Program Group" + std::to_string(g + 1));
        EXPECT_EQ(table.m_nGroupIcon[g], 0);
        EXPECT_EQ(table.m_nHour[g], 0);
        EXPECT_EQ(table.m_nMinute[g], 0);
        EXPECT_EQ(table.m_bSetAlarm[g], 0);
        EXPECT_EQ(table.m_bShowMini[g], 0);
    }
    for (const auto& path : table.m_strPath)
        EXPECT_TRUE(path.empty());
    EXPECT_EQ(table.m_bStartIconized, 0);
    EXPECT_EQ(table.m_bPlaySound, 1);
    // Program 2 of group 3 is entry 17.
    EXPECT_EQ(GroupTable::ProgramIndex(3, 2), 17);
}

// Dialog units and font heights round like Windows: halves away from zero.
static_assert(MulDiv(11, 96, 72) == 15 && MulDiv(11, 120, 72) == 18);
static_assert(MulDiv(385, 7, 4) == 674 && MulDiv(-385, 7, 4) == -674);  // 673.75 either sign
static_assert(MulDiv(110, 7, 4) == 193 && MulDiv(-1, 1, 2) == -1 && MulDiv(1, -1, 2) == -1);
// A zero divisor yields -1 instead of a division error.
static_assert(MulDiv(5, 5, 0) == -1);

}  // namespace

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

#include "GroupIcons.h"
#include "GroupTable.h"
#include "MulDiv.h"

namespace {

struct IconCase {
    int number;
    unsigned resource;
};

class GroupIconIdTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(GroupIconIdTest, MapsNumberToResource) {
    EXPECT_EQ(GetGroupIconId(GetParam().number), GetParam().resource);
}

INSTANTIATE_TEST_SUITE_P(Edges, GroupIconIdTest,
                         ::testing::Values(IconCase{0, 133}, IconCase{1, 163}, IconCase{8, 170},
                                           IconCase{9, 214}, IconCase{10, 172}, IconCase{19, 181},
                                           IconCase{20, 215}, IconCase{21, 183}, IconCase{38, 200},
                                           IconCase{39, 218}, IconCase{40, 202}, IconCase{50, 212},
                                           IconCase{51, 0}, IconCase{-1, 0}, IconCase{70, 0},
                                           IconCase{INT32_MIN, 0}));

TEST(GroupIconId, WholeCatalogueIsDistinctAndSkipsRetiredResources) {
    std::set<unsigned> seen;
    for (int n = kGroupIconFirst; n <= kGroupIconLast; ++n) {
        const unsigned id = GetGroupIconId(n);
        EXPECT_NE(id, 0u) << n;
        EXPECT_TRUE(seen.insert(id).second) << "resource " << id << " used twice";
        EXPECT_TRUE(id != 171 && id != 182 && id != 201) << n;
    }
    EXPECT_EQ(seen.size(), 51u);
}

TEST(GroupTable, DefaultsAndProgramNumbering) {
    const GroupTable table;
    for (int g = 0; g < GroupTable::kGroupCount; ++g) {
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
static_assert(MulDiv(5, 5, 0) == -1);

}  // namespace

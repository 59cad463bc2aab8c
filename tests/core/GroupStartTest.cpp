/*
 * Runs LaunchGroup on hand-filled tables with a shell that records calls, so the order, arguments
 * and show command of each start can be compared without starting a program. The group number
 * picks five neighbouring places of the path and argument arrays.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GroupStart.h"
#include "RecordingShell.h"

namespace {

using Call = RecordingShell::Call;

TEST(LaunchGroup, StartsFilledPlacesInOrderAndSkipsEmptyOnes) {
    GroupTable t;
    // Group 1 owns entries 5 to 9, since 1 * 5 = 5. Entry 0 belongs to group 0 and must not show
    // up in the calls.
    t.m_strPath[5] = "/fails";
    t.m_strArguments[5] = "--one";
    t.m_strPath[7].assign(1, ' ');  // a blank is not empty
    t.m_strPath[8] = "/bin/second";
    t.m_strPath[0] = "/bin/other-group";
    t.m_strGroupName[1] = "Work";
    RecordingShell shell;
    shell.failingFile = "/fails";
    LaunchGroup(t, 1, shell);
    const std::vector<Call> expected = {{"/fails", "--one", "", SW_SHOWNOACTIVATE, 1, "Work"},
                                        {" ", "", "", SW_SHOWNOACTIVATE, 1, "Work"},
                                        {"/bin/second", "", "", SW_SHOWNOACTIVATE, 1, "Work"}};
    EXPECT_EQ(shell.calls, expected);
    EXPECT_EQ(shell.groups, std::vector<int>{1});
}

TEST(LaunchGroup, ShowCommandFollowsLaunchMinimized) {
    GroupTable t;
    for (int p = 0; p < 5; ++p)
        t.m_strPath[20 + p] = std::string("/bin/p").append(1, '0' + p);
    // Each non-zero flag counts as set, so -7 minimizes just as 1 does.
    for (int flag : {1, -7, 0}) {
        t.m_bShowMini[4] = flag;
        RecordingShell shell;
        LaunchGroup(t, 4, shell);
        ASSERT_EQ(shell.calls.size(), 5u);
        for (const Call& c : shell.calls) {
            EXPECT_EQ(c.show, flag != 0 ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE) << flag;
        }
    }
}

TEST(LaunchGroup, EmptyGroupAndNumbersOutsideTheTableStartNothing) {
    GroupTable t;
    t.m_strPath[0] = "/bin/x";
    RecordingShell shell;
    LaunchGroup(t, 2, shell);
    // Groups run from 0 to 4, so -1 and 5 lie just outside.
    LaunchGroup(t, -1, shell);
    LaunchGroup(t, 5, shell);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(shell.groups.empty());
}

}  // namespace

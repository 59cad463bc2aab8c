#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GroupStart.h"

namespace {

struct Call {
    std::string file, parameters, directory;
    int show;
    bool operator==(const Call&) const = default;
};

class RecordingShell : public ShellOpen {
public:
    void BeginGroup(int nGroup, std::string_view groupName) override {
        calls.push_back({"group " + std::to_string(nGroup), std::string(groupName), "", 0});
    }
    bool Open(std::string_view file, std::string_view parameters, std::string_view directory,
              int nShowCmd) override {
        calls.push_back(
            {std::string(file), std::string(parameters), std::string(directory), nShowCmd});
        return file != "/fails";
    }
    std::vector<Call> calls;
};

TEST(LaunchGroup, StartsFilledPlacesInOrderAndSkipsEmptyOnes) {
    GroupTable t;
    t.m_strPath[5] = "/fails";
    t.m_strArguments[5] = "--one";
    t.m_strPath[7].assign(1, ' ');  // a blank is not empty
    t.m_strPath[8] = "/bin/second";
    t.m_strPath[0] = "/bin/other-group";
    t.m_strGroupName[1] = "Work";
    RecordingShell shell;
    LaunchGroup(t, 1, shell);
    const std::vector<Call> expected = {{"group 1", "Work", "", 0},
                                        {"/fails", "--one", "", SW_SHOWNOACTIVATE},
                                        {" ", "", "", SW_SHOWNOACTIVATE},
                                        {"/bin/second", "", "", SW_SHOWNOACTIVATE}};
    EXPECT_EQ(shell.calls, expected);
}

TEST(LaunchGroup, ShowCommandFollowsLaunchMinimized) {
    GroupTable t;
    for (int p = 0; p < 5; ++p)
        t.m_strPath[20 + p] = std::string("/bin/p").append(1, '0' + p);
    for (int flag : {1, -7, 0}) {
        t.m_bShowMini[4] = flag;
        RecordingShell shell;
        LaunchGroup(t, 4, shell);
        ASSERT_EQ(shell.calls.size(), 6u);
        for (const Call& c : std::vector<Call>(shell.calls.begin() + 1, shell.calls.end())) {
            EXPECT_EQ(c.show, flag != 0 ? SW_SHOWMINNOACTIVE : SW_SHOWNOACTIVATE) << flag;
        }
    }
}

TEST(LaunchGroup, EmptyGroupAndNumbersOutsideTheTableStartNothing) {
    GroupTable t;
    t.m_strPath[0] = "/bin/x";
    RecordingShell shell;
    LaunchGroup(t, 2, shell);
    LaunchGroup(t, -1, shell);
    LaunchGroup(t, 5, shell);
    EXPECT_TRUE(shell.calls.empty());
}

}  // namespace

// Saves the settings over and over through the program's own load and save, changing one
// value each time, until it is killed: the settings-under-faults check kills it at random
// moments and looks at what is left.
//   velkor_save_loop FILE
#include <cstdio>

#include "Settings.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velkor_save_loop FILE\n", stderr);
        return 2;
    }
    GroupTable groups;
    LoadSettingsFile(groups, argv[1]);
    for (;;) {
        groups.m_nMinute[0] = (groups.m_nMinute[0] + 1) % 60;
        if (!SaveSettingsFile(groups, argv[1]))
            return 1;
    }
}

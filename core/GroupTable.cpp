/*
 * Gives a new table its default group names, numbered from 1 although group indexes start at 0.
 */
#include "GroupTable.h"

GroupTable::GroupTable() {
    for (int g = 0; g < kGroupCount; ++g) {
        m_strGroupName[g] = DefaultGroupName(g);
    }
}

std::string GroupTable::DefaultGroupName(int nGroup) {
    return "Program Group" + std::to_string(nGroup + 1);
}

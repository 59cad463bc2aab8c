#pragma once

#include "GroupTable.h"
#include "ShellOpen.h"

// Hands every non-empty program place of the group to the shell, in place order.
// A program that fails to start does not stop the others; reporting it is the shell's.
void LaunchGroup(const GroupTable& groups, int nGroup, ShellOpen& shell);

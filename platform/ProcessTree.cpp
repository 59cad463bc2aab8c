#include "ProcessTree.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

long ParentProcess(long pid) {
    if (pid <= 0)
        return 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)),
                           std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold blanks and parentheses, so read from
    // the last closing one.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    char state = 0;
    long parent = 0;
    if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) != 2)
        return 0;
    return parent;
}

bool IsProcessOrDescendant(long pid, long ancestor) {
    if (pid <= 0 || ancestor <= 0)
        return false;
    // Bounded, so a parent chain that changes under us cannot loop.
    for (int depth = 0; depth < 64 && pid > 1; ++depth) {
        if (pid == ancestor)
            return true;
        pid = ParentProcess(pid);
    }
    return pid == ancestor;
}

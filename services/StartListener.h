#pragma once

#include <QtGlobal>

// Hears of each program Velkor started itself, at once, so that the desktop can keep the
// focus where it was and minimise the program's windows where asked.
class StartListener {
public:
    virtual ~StartListener() = default;
    virtual void Started(qint64 pid, bool minimize) = 0;
};

#pragma once

#include <QStringList>
#include <QtGlobal>

#include <chrono>

// Minimises, without activating them, the windows a program shows in the first seconds after
// Velkor started it. Linux has no request a program must honour to start minimised, so a
// watch follows the started process and its children and minimises their windows as they
// appear. Each desktop that allows it at all has its own way (X11, KWin's Wayland protocol,
// wlroots' window list).
class MinimizeWatch {
public:
    static constexpr std::chrono::milliseconds kPeriod = std::chrono::seconds(10);

    virtual ~MinimizeWatch() = default;

    // Starts listening for new windows, before a program to be minimised is started, so that
    // none of its windows can appear unseen; false where the session offers no way.
    virtual bool Listen() = 0;
    // Minimises the windows of `pid`, which was started just now; false where the session
    // offers no way. `appIds` are what its windows may be called where a compositor names
    // them without their process (the desktop ID, the executable's file name).
    virtual bool Watch(qint64 pid, const QStringList& appIds) = 0;
};

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <vector>

#include "MinimizeWatch.h"
#include "StartedProcesses.h"

struct xcb_connection_t;

// The minimise watch of X11: the windows are caught as they map, any top-level window whose
// _NET_WM_PID is the started process or a process it started, and iconified.
//
// Works on Qt's own X connection. Where Qt does not run on X11 (Wayland, offscreen) nothing
// is watched.
class X11MinimizeWatch final : public QObject,
                               public QAbstractNativeEventFilter,
                               public MinimizeWatch {
public:
    explicit X11MinimizeWatch(std::chrono::milliseconds period = kPeriod);
    ~X11MinimizeWatch() override;

    // False where Qt does not run on X11.
    bool Watch(qint64 pid) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Root {
        std::uint32_t window;
        std::uint32_t oldMask;
    };

    // A window made by another client since the watch began.
    struct Tracked {
        std::uint32_t window;
        std::uint32_t root;
        bool mapped;
    };

    bool Begin();
    void Stop();
    void Track(std::uint32_t window, std::uint32_t parent);
    void Forget(std::uint32_t window);
    Tracked* Find(std::uint32_t window);
    void IconifyIfStarted(const Tracked& tracked);
    bool IsOwnWindow(std::uint32_t window) const;
    qint64 WindowPid(std::uint32_t window) const;
    // Whether Qt would not have had `event` without our selection, so must not see it.
    bool OnlyOurs(const void* event) const;

    xcb_connection_t* m_connection = nullptr;
    std::uint32_t m_atomPid = 0;
    std::uint32_t m_atomChangeState = 0;
    std::vector<Root> m_roots;
    // A window is iconified once and then forgotten, so a user who restores it at once is
    // not overruled.
    std::vector<Tracked> m_tracked;
    StartedProcesses m_started;
};
